/*
 * Stores dated price rule documents and answers price lookups from them. Each record links a
 * table-and-field name and an owner record to the date from which its packed document applies.
 * EnsureIndex groups the records by that pair into date-sorted lists; the index is rebuilt after
 * DataChanged drops it or when the version or record count differs. RuleOn searches a list for the
 * rule of a date, and RuleDocument parses each document once. The value lookups turn a period and
 * a moment into a TPriceUnit, take a context from WithPriceLookupContext and pass the chosen rule
 * to nuvra::ValueOn.
 */
#include "unPricesTable.h"

#include <algorithm>

#include "unDomainTableVars.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraTableClass.h"
#include "unNuvraTableGuards.h"
#include "unRoomPrices.h"
#include "unTableRegistry.h"

namespace nuvra {

namespace {

// The newline keeps the two parts apart, so two pairs only produce the same key if a name itself
// contains a newline.
std::string IndexKey(std::string_view ATableAndFieldName, std::string_view AID) {
  std::string key(ATableAndFieldName);
  key += '\n';
  key += AID;
  return key;
}

// PricesTable is a global. The cast gives nullptr when it is absent or of another class, and
// PriceFieldValueOn then returns Null.
TPricesTable* DataBasePricesTable() { return dynamic_cast<TPricesTable*>(PricesTable); }

// Outside a scope, each call builds a context of its own, which compiles its formulas again; the
// Days overrides come from the cache in FromDaysTable.
TNullableCurrency PriceFieldValueOnUnit(const TNuvraPricesField& AField, const TID& AID, const TPriceUnit& AUnit) {
  return WithPriceLookupContext(
      [&](TPriceLookupContext& AContext) { return PriceFieldValueOn(AField, AID, AUnit, AContext); });
}

// A Null price becomes an empty variant, so readers see Null where no rule or value applies.
TVariant AsVariant(const TNullableCurrency& AValue) { return AValue ? TVariant(*AValue) : TVariant(); }

// The price field values the items and categories read, answered by the price table.
class TPricesTableFieldValues final : public TPriceFieldValues {
 public:
  // The field's own table name builds the key, through the free lookups defined below.
  TVariant InDaysPeriod(TNuvraPricesField& AField, const TID& ARecord, TDateTime AFrom, TDateTime ATo,
                        TDateTime AOnDate) override {
    return AsVariant(ValueOnDateInDaysPeriod(AField, ARecord, AFrom, ATo, AOnDate));
  }
  TVariant InHoursPeriod(TNuvraPricesField& AField, const TID& ARecord, const TDateTimePeriod& APeriod,
                         TDateTime AOnDateTime) override {
    return AsVariant(ValueOnDateInHoursPeriod(AField, ARecord, APeriod, AOnDateTime));
  }
  TVariant InMonthsPeriod(TNuvraPricesField& AField, const TID& ARecord, TDateTime AFrom, TDateTime ATo,
                          TDateTime AOnDate) override {
    return AsVariant(ValueOnDateInMonthsPeriod(AField, ARecord, AFrom, ATo, AOnDate));
  }
};

}  // namespace

// The field pointers are kept for the index walk and the document reads. The default sort groups a
// field's rules by their start date.
TPricesTable::TPricesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                           TNuvraTableOptions AOptions)
    : TNuvraTable(ADataBase, ACharName, ATableName, AOptions) {
  SetTableCaption("Тарифы");
  FTableAndFieldName = AddStringField(this, "TableAndFieldName", "Таблица и поле");
  FRefID = AddRefField(this, "RefID", "Запись");
  FValueActualFrom = AddDateField(this, "ValueActualFrom", "Действует с");
  FPeriodValues = AddMemoField(this, "PeriodValues", "Значения");
  SetSortFieldsByDefault({FTableAndFieldName, FValueActualFrom});
}

std::string TPricesTable::GetTableAndFieldName(std::string_view ATable, std::string_view AField) {
  return std::string(ATable) + "." + std::string(AField);
}

// The index is dropped before the base notification, so a lookup made during that notification
// rebuilds it from the changed data.
void TPricesTable::DataChanged() {
  DropIndex();
  TNuvraTable::DataChanged();
}

// Clearing FRuleDocuments invalidates every pointer RuleOn has returned.
void TPricesTable::DropIndex() {
  FIndexed = false;
  FRuleIndex.clear();
  FRuleDocuments.clear();
}

void TPricesTable::EnsureIndex() {
  // The version and record count are compared as well, so data changes that do not pass through
  // DataChanged still cause a rebuild. DateOf drops any time part of ValueActualFrom. stable_sort
  // keeps records of the same date in table order, which RuleOn relies on to pick the first of
  // them.
  if (FIndexed && FIndexedVersion == TableVersion() && FIndexedRecordCount == RecordCount()) return;
  DropIndex();
  TNuvraTableReadGuard read(*this);
  for (int record = 0; record < RecordCount(); ++record) {
    SetCurrentRecordIndex(record);
    FRuleIndex[IndexKey(FTableAndFieldName->Value(), FRefID->Value())].push_back(
        {DateOf(FValueActualFrom->Value()), record});
  }
  for (auto& [key, rules] : FRuleIndex)
    std::stable_sort(rules.begin(), rules.end(),
                     [](const TDatedRule& A, const TDatedRule& B) { return A.From < B.From; });
  FIndexed = true;
  FIndexedVersion = TableVersion();
  FIndexedRecordCount = RecordCount();
}

// The document is parsed on the first request and cached by record index. References stay valid
// while the cache grows, because unordered_map does not move its elements. Parsing moves the
// table's record cursor.
const TPricesTableDateItem& TPricesTable::RuleDocument(int ARecord) {
  const auto found = FRuleDocuments.find(ARecord);
  if (found != FRuleDocuments.end()) return found->second;
  TNuvraTableReadGuard read(*this);
  SetCurrentRecordIndex(ARecord);
  TPricesTableDateItem& rule = FRuleDocuments[ARecord];
  rule.SetAsPackedString(FPeriodValues->Value());
  return rule;
}

// upper_bound finds the first rule dated after the day, so the rule before it is the latest one
// not later than the day. E.g. with rules from the 1st, the 10th, the 10th and the 20th, a lookup
// on the 15th puts after at the 20th and from at the 10th, and lower_bound returns the first of
// the two rules of the 10th. A day before every rule gives nullptr.
const TPricesTableDateItem* TPricesTable::RuleOn(std::string_view ATableAndFieldName, const TID& AID,
                                                 TDateTime AOnDate) {
  TNuvraTableReference reference(*this);
  EnsureIndex();
  const auto found = FRuleIndex.find(IndexKey(ATableAndFieldName, AID));
  if (found == FRuleIndex.end()) return nullptr;
  const std::vector<TDatedRule>& rules = found->second;
  const TDateTime day = DateOf(AOnDate);
  auto after = std::upper_bound(rules.begin(), rules.end(), day,
                                [](TDateTime ADay, const TDatedRule& ARule) { return ADay < ARule.From; });
  if (after == rules.begin()) return nullptr;
  // The first in table order of the rules of that date.
  const TDateTime from = std::prev(after)->From;
  const auto first = std::lower_bound(rules.begin(), after, from,
                                      [](const TDatedRule& ARule, TDateTime AFrom) { return ARule.From < AFrom; });
  return &RuleDocument(first->Record);
}

TNullableCurrency TPricesTable::ValueOn(std::string_view ATableAndFieldName, const TID& AID, const TPriceUnit& AUnit,
                                        TPriceLookupContext& AContext) {
  // The rule is chosen by the unit's own moment, so units of one stay on either side of a start
  // date are priced by different rules.
  const TPricesTableDateItem* rule = RuleOn(ATableAndFieldName, AID, MinuteToDateTime(AUnit.OnMinute));
  if (rule == nullptr) return std::nullopt;
  return nuvra::ValueOn(*rule, AUnit, AContext);
}

TNullableCurrency TPricesTable::ValueOnUnit(std::string_view ATable, std::string_view AField, const TID& AID,
                                            const TPriceUnit& AUnit) {
  // The key is built once, before the lambda, rather than on each use inside it.
  const std::string tableAndFieldName = GetTableAndFieldName(ATable, AField);
  return WithPriceLookupContext(
      [&](TPriceLookupContext& AContext) { return ValueOn(tableAndFieldName, AID, AUnit, AContext); });
}

TNullableCurrency TPricesTable::ValueOnDate(std::string_view ATable, std::string_view AField, const TID& AID,
                                            TDateTime AOnDate) {
  // The date is treated as a one-day stay: index 0, Count 1.
  return ValueOnDateInDaysPeriod(ATable, AField, AID, AOnDate, AOnDate, AOnDate);
}

TNullableCurrency TPricesTable::ValueOnDateInDaysPeriod(std::string_view ATable, std::string_view AField,
                                                        const TID& AID, TDateTime AFrom, TDateTime ATo,
                                                        TDateTime AOnDate) {
  return ValueOnUnit(ATable, AField, AID, DaysUnit({AFrom, ATo}, AOnDate));
}

TNullableCurrency TPricesTable::ValueOnDateInHoursPeriod(std::string_view ATable, std::string_view AField,
                                                         const TID& AID, const TDateTimePeriod& APeriod,
                                                         TDateTime AOnDateTime) {
  return ValueOnUnit(ATable, AField, AID, HoursUnit(APeriod, AOnDateTime));
}

TNullableCurrency TPricesTable::ValueOnDateInMonthsPeriod(std::string_view ATable, std::string_view AField,
                                                          const TID& AID, TDateTime AFrom, TDateTime ATo,
                                                          TDateTime AOnDate) {
  return ValueOnUnit(ATable, AField, AID, MonthsUnit({AFrom, ATo}, AOnDate));
}

TNullableCurrency TPricesTable::ValueOnDateInThings(std::string_view ATable, std::string_view AField, const TID& AID,
                                                    int AThingIndex, int AThingCount, TDateTime AOnDate) {
  return ValueOnUnit(ATable, AField, AID, ThingsUnit(AThingIndex, AThingCount, AOnDate));
}

// The value source is a function-static object, so the pointer given to SetPriceFieldValues stays
// valid for the rest of the program. A second call registers the same object again.
void InstallPricesTableClass(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TPricesTable>(ARegistry, "TPricesTable");
  static TPricesTableFieldValues values;
  SetPriceFieldValues(&values);
}

// The key has the same form GetTableAndFieldName builds for the member lookups: the field's own
// table name, a dot and the field name.
TNullableCurrency PriceFieldValueOn(const TNuvraPricesField& AField, const TID& AID, const TPriceUnit& AUnit,
                                    TPriceLookupContext& AContext) {
  TPricesTable* prices = DataBasePricesTable();
  if (prices == nullptr) return std::nullopt;
  return prices->ValueOn(TPricesTable::GetTableAndFieldName(AField.GetTable()->TableName(), AField.FieldName()), AID,
                         AUnit, AContext);
}

// The date is a one-day stay, as in the member ValueOnDate.
TNullableCurrency ValueOnDate(const TNuvraPricesField& AField, const TID& AID, TDateTime AOnDate) {
  return ValueOnDateInDaysPeriod(AField, AID, AOnDate, AOnDate, AOnDate);
}

TNullableCurrency ValueOnDateInDaysPeriod(const TNuvraPricesField& AField, const TID& AID, TDateTime AFrom,
                                          TDateTime ATo, TDateTime AOnDate) {
  return PriceFieldValueOnUnit(AField, AID, DaysUnit({AFrom, ATo}, AOnDate));
}

TNullableCurrency ValueOnDateInHoursPeriod(const TNuvraPricesField& AField, const TID& AID,
                                           const TDateTimePeriod& APeriod, TDateTime AOnDateTime) {
  return PriceFieldValueOnUnit(AField, AID, HoursUnit(APeriod, AOnDateTime));
}

TNullableCurrency ValueOnDateInMonthsPeriod(const TNuvraPricesField& AField, const TID& AID, TDateTime AFrom,
                                            TDateTime ATo, TDateTime AOnDate) {
  return PriceFieldValueOnUnit(AField, AID, MonthsUnit({AFrom, ATo}, AOnDate));
}

TNullableCurrency ValueOnDateInThings(const TNuvraPricesField& AField, const TID& AID, int AThingIndex, int AThingCount,
                                      TDateTime AOnDate) {
  return PriceFieldValueOnUnit(AField, AID, ThingsUnit(AThingIndex, AThingCount, AOnDate));
}

}  // namespace nuvra
