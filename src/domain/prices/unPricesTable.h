#pragma once
// TPricesTable ("Prices"): the dated rule documents of every price field, one record per owner record,
// price field and start date; and the lookups of a price field's value for a unit of a stay.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cuCurrency.h"
#include "cuDatePeriod.h"
#include "unNuvraTable.h"
#include "unPriceRules.h"
#include "unPriceValueOn.h"

namespace nuvra {

class TNuvraDateField;
class TNuvraMemoField;
class TNuvraPricesField;
class TNuvraRefField;
class TNuvraStringField;
class TNuvraTableDescriptors;

// The price table. It keeps an index of its records by owner field and record, with their parsed documents,
// built at the first lookup and dropped whenever its data change.
class TPricesTable : public TNuvraTable {
 public:
  TPricesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
               TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TPricesTable"; }

  TNuvraStringField* TableAndFieldName() const { return FTableAndFieldName; }
  TNuvraRefField* RefID() const { return FRefID; }
  TNuvraDateField* ValueActualFrom() const { return FValueActualFrom; }
  TNuvraMemoField* PeriodValues() const { return FPeriodValues; }

  // Table name + "." + field name ("Rooms.Price").
  static std::string GetTableAndFieldName(std::string_view ATable, std::string_view AField);

  // The rule of record AID's field on the date of AOnDate: the record with the latest "ValueActualFrom" not
  // later than that date, the first in table order among equal dates; nullptr when none. The document stays
  // valid until the table's data change.
  const TPricesTableDateItem* RuleOn(std::string_view ATableAndFieldName, const TID& AID, TDateTime AOnDate);
  // The value of the rule chosen by the date of AUnit's moment; Null without a rule.
  TNullableCurrency ValueOn(std::string_view ATableAndFieldName, const TID& AID, const TPriceUnit& AUnit,
                            TPriceLookupContext& AContext);

  // The lookups of one unit, with the context of the current TPriceLookupScope or one of their own.
  TNullableCurrency ValueOnDate(std::string_view ATable, std::string_view AField, const TID& AID, TDateTime AOnDate);
  TNullableCurrency ValueOnDateInDaysPeriod(std::string_view ATable, std::string_view AField, const TID& AID,
                                            TDateTime AFrom, TDateTime ATo, TDateTime AOnDate);
  TNullableCurrency ValueOnDateInHoursPeriod(std::string_view ATable, std::string_view AField, const TID& AID,
                                             const TDateTimePeriod& APeriod, TDateTime AOnDateTime);
  TNullableCurrency ValueOnDateInMonthsPeriod(std::string_view ATable, std::string_view AField, const TID& AID,
                                              TDateTime AFrom, TDateTime ATo, TDateTime AOnDate);
  TNullableCurrency ValueOnDateInThings(std::string_view ATable, std::string_view AField, const TID& AID,
                                        int AThingIndex, int AThingCount, TDateTime AOnDate);

 protected:
  void DataChanged() override;

 private:
  struct TDatedRule {
    TDateTime From;
    int Record;
  };
  TNullableCurrency ValueOnUnit(std::string_view ATable, std::string_view AField, const TID& AID,
                                const TPriceUnit& AUnit);
  void EnsureIndex();
  void DropIndex();
  const TPricesTableDateItem& RuleDocument(int ARecord);

  TNuvraStringField* FTableAndFieldName;
  TNuvraRefField* FRefID;
  TNuvraDateField* FValueActualFrom;
  TNuvraMemoField* FPeriodValues;

  // Key: "TableAndFieldName" + "\n" + "RefID"; the rules ordered by date, then table order.
  std::unordered_map<std::string, std::vector<TDatedRule>> FRuleIndex;
  std::unordered_map<int, TPricesTableDateItem> FRuleDocuments;  // by record index, parsed on first use
  bool FIndexed = false;
  int FIndexedVersion = 0;
  int FIndexedRecordCount = 0;
};

// Installs the creation of the price table into its class of ARegistry, and the price table as the source of
// the price field values that items and categories read (SetPriceFieldValues).
void InstallPricesTableClass(TNuvraTableDescriptors& ARegistry);

// The value of price field AField (of its own table) for record AID, from the database's "Prices" table;
// Null without that table or a rule. These are the price field's lookups by identifier.
TNullableCurrency ValueOnDate(const TNuvraPricesField& AField, const TID& AID, TDateTime AOnDate);
TNullableCurrency ValueOnDateInDaysPeriod(const TNuvraPricesField& AField, const TID& AID, TDateTime AFrom,
                                          TDateTime ATo, TDateTime AOnDate);
TNullableCurrency ValueOnDateInHoursPeriod(const TNuvraPricesField& AField, const TID& AID,
                                           const TDateTimePeriod& APeriod, TDateTime AOnDateTime);
TNullableCurrency ValueOnDateInMonthsPeriod(const TNuvraPricesField& AField, const TID& AID, TDateTime AFrom,
                                            TDateTime ATo, TDateTime AOnDate);
TNullableCurrency ValueOnDateInThings(const TNuvraPricesField& AField, const TID& AID, int AThingIndex, int AThingCount,
                                      TDateTime AOnDate);
// The same for callers that price many units: one context for all of them.
TNullableCurrency PriceFieldValueOn(const TNuvraPricesField& AField, const TID& AID, const TPriceUnit& AUnit,
                                    TPriceLookupContext& AContext);

}  // namespace nuvra
