/*
 * The zones table: named period records with an optional own company, an address, user-defined
 * data and calculated sums. The sums are built in AddItemSums and read the items and orders tables
 * at calculation time through read guards. Nothing is stored; ResetItemSums drops the cached
 * values so the next read recalculates them. Reading a sum moves the items table's current record.
 */
#include "unFilialsTable.h"

#include <optional>

#include "cuCurrency.h"
#include "cuNumberText.h"
#include "unCompoundFieldFactories.h"
#include "unDomainTableVars.h"
#include "unFieldCalc.h"
#include "unModuleCodes.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraIDField.h"
#include "unNuvraTableClass.h"
#include "unNuvraTableGuards.h"
#include "unRoomsTable.h"
#include "unTableRegistry.h"
#include "unUserDefinedFields.h"

namespace nuvra {

namespace {

using enum TNuvraFieldOption;
// This ID is passed to the zones' user-defined data fields.
constexpr std::string_view cUserDataMeta = "99";
// Sum fields use these options: they are not stored and cannot be edited.
const TNuvraFieldOptions cCalculated = {foNoStore, foReadOnly};

// The field of ATable with the macro name AMacro; nullptr when none has it.
TNuvraField* FieldWithMacro(const TNuvraTable& ATable, std::string_view AMacro) {
  // A linear scan returns the first field whose macro matches exactly.
  for (int i = 0; i < ATable.FieldCount(); ++i)
    if (ATable.Fields(i)->Macro() == AMacro) return ATable.Fields(i);
  return nullptr;
}

// The sum of the currency values of AField at ARecords; nothing when none has a value.
std::optional<TCurrency> CurrencySumAt(TNuvraField& AField, const std::vector<int>& ARecords) {
  // An empty optional means no value was numeric, which is different from a sum of zero. For
  // example, values 100, null and 50 give 150, while all nulls give nothing and leave the field
  // unset.
  std::optional<TCurrency> sum;
  for (int record : ARecords) {
    const TVariant value = AField.VariantAtRecord(record);
    if (value.IsNumeric()) sum = sum.value_or(TCurrency{}) + value.AsCurrency();
  }
  return sum;
}

// Numbers, and texts that read as numbers (user-defined fields hold texts); anything else cannot be added.
std::optional<double> FloatSumAt(TNuvraField& AField, const std::vector<int>& ARecords) {
  // For example, 2, "3.5" and "abc" give 5.5: the text that does not parse is skipped.
  std::optional<double> sum;
  for (int record : ARecords) {
    const TVariant value = AField.VariantAtRecord(record);
    double number = 0;
    if (value.IsNumeric())
      number = value.AsFloat();
    else if (!value.IsString() || !TryStrToFloat(value.AsString(), number))
      continue;
    sum = sum.value_or(0) + number;
  }
  return sum;
}

TRoomsTable* Items() { return dynamic_cast<TRoomsTable*>(RoomsTable); }

}  // namespace

TFilialsTable::TFilialsTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                             TNuvraTableOptions AOptions)
    : TNuvraTableWithNamedPeriodRecords(ADataBase, ACharName, ATableName, AOptions) {
  SetTableCaption("Зоны");
  SetTableUserAccessItemName("Rooms");
  NeedModule(cFilialsModule);
  // The own-company lookup exists only when the own-companies table does, so FOwnCompany can stay
  // nullptr.
  if (OwnCompaniesTable != nullptr) {
    FOwnCompany = AddLookupField(this, "OwnCompany", "Организация", OwnCompaniesTable->DisplayNameField());
    FOwnCompany->NeedModule(cOwnCompaniesModule);
  }
  FAddress = AddAddressFields(this, TAddressFieldsMode::afmFullAddress, "", "", "");
  AddItemSums();
  new TNuvraUserDataFields(this, "", {}, TID(cUserDataMeta));
  KeepNotesLast();
}

void TFilialsTable::AddItemSums() {
  FItemCount = AddIntegerField(this, "ItemCount", "Число позиций", cCalculated);
  FItemCount->InitCalcByEvent({ID()}, [this](TNuvraField& AField) {
    // The count is left unset when there is no items table.
    if (Items() != nullptr) AField.SetAsVariant(TVariant(static_cast<int>(TodayItemRecords().size())));
  });
  for (int number = 1; number <= cPriceListCount; ++number) {
    // List 1 has no suffix, so list 2 gives "ItemsPricePerDaySumm2".
    const std::string suffix = number == 1 ? "" : std::to_string(number);
    TNuvraCurrencyField* field = AddCurrencyField(this, "ItemsPricePerDaySumm" + suffix,
                                                  "Сумма цен позиций за сутки на сегодня" + suffix, cCalculated);
    field->InitCalcByEvent({ID()}, [this, number](TNuvraField& AField) {
      TRoomsTable* items = Items();
      if (items == nullptr) return;
      const TNuvraTableReadGuard read(*items);
      // This sums today's prices of price list number over the items that are actual today. It
      // sets nothing when none of them has a price.
      if (const std::optional<TCurrency> sum = CurrencySumAt(*items->PricePerDayToday(number), TodayItemRecords()))
        AField.SetAsVariant(TVariant::FromCurrency(*sum));
    });
    FPriceSumms[number - 1] = field;
  }
  for (int k = 1; k <= cItemValueMacroCount; ++k) {
    const std::string macro = "MACRO" + std::to_string(k);
    TNuvraFloatField* field = AddFloatField(this, "ItemValuesByMACRO" + std::to_string(k),
                                            "Сумма значений позиций по макросу {" + macro + "}", cCalculated);
    // Besides its name, each field gets its own macro, for example "ITEMVALUESMACRO1".
    field->SetMacro("ITEMVALUES" + macro);
    field->InitCalcByEvent({ID()}, [this, macro](TNuvraField& AField) {
      TRoomsTable* items = Items();
      // With no items field carrying the macro, the sum stays unset.
      TNuvraField* source = items == nullptr ? nullptr : FieldWithMacro(*items, macro);
      if (source == nullptr) return;
      const TNuvraTableReadGuard read(*items);
      // This sum goes over all of the zone's items from FilialRecords, not only those actual
      // today.
      if (const std::optional<double> sum = FloatSumAt(*source, items->FilialRecords(Cur()))) AField.SetAsVariant(*sum);
    });
    FItemValueSumms[k - 1] = field;
  }
  FOrderValueSumm =
      AddFloatField(this, "OrderValuesByMACRO1", "Сумма значений в заказах по макросу {MACRO1}", cCalculated);
  FOrderValueSumm->InitCalcByEvent({ID()}, [this](TNuvraField& AField) {
    // The sum needs both the orders' field with MACRO1 and "FilialByItemID". Without either one,
    // the field stays unset.
    TNuvraField* source = OrdersTable == nullptr ? nullptr : FieldWithMacro(*OrdersTable, "MACRO1");
    TNuvraField* filialByItem = OrdersTable == nullptr ? nullptr : OrdersTable->FindField("FilialByItemID");
    if (source == nullptr || filialByItem == nullptr) return;
    const TNuvraTableReadGuard read(*OrdersTable);
    std::vector<int> orders;
    // This scans every order and keeps those whose zone, read as text, equals the current zone's
    // ID.
    for (int record = 0; record < OrdersTable->RecordCount(); ++record)
      if (filialByItem->VariantAtRecord(record).AsString() == Cur()) orders.push_back(record);
    if (const std::optional<double> sum = FloatSumAt(*source, orders)) AField.SetAsVariant(*sum);
  });
}

// Each of the zone's items is made current in turn and tested against the date from Date(). The
// items table's current record is left on the last item tested.
std::vector<int> TFilialsTable::TodayItemRecords() {
  TRoomsTable* items = Items();
  if (items == nullptr) return {};
  const TNuvraTableReadGuard read(*items);
  const TDateTime today = Date();
  std::vector<int> records;
  for (int record : items->FilialRecords(Cur())) {
    items->SetCurrentRecordIndex(record);
    if (items->CurrentIsActualOnDate(today)) records.push_back(record);
  }
  return records;
}

void TFilialsTable::ResetItemSums() {
  std::vector<TNuvraField*> fields = {FItemCount, FOrderValueSumm};
  fields.insert(fields.end(), FPriceSumms.begin(), FPriceSumms.end());
  fields.insert(fields.end(), FItemValueSumms.begin(), FItemValueSumms.end());
  // A field whose calculation is running now is not reset, so only the fields that are idle are
  // marked for recalculation.
  for (TNuvraField* field : fields)
    if (!field->Calc()->Running()) field->ResetAllValuesCalculated();
}

void InstallFilialsTableClass(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TFilialsTable>(ARegistry, "TFilialsTable");
}

}  // namespace nuvra
