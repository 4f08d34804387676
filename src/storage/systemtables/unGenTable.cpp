// TGenTable: the fields of the settings record, its identifier, and the installation of its class.

#include "unGenTable.h"

#include <array>
#include <span>

#include "unNuvraFieldFactories.h"
#include "unNuvraTableClass.h"
#include "unTableRegistry.h"

namespace nuvra {

namespace {
// Passed as the maximum length of CustomCurrencyString when that field is added.
constexpr int cCustomCurrencyStringMaxLength = 8;

// One value of a round-mode enumeration and its caption.
struct TRoundModeItem {
  int ID;
  std::string_view Caption;
};
// The items become enumeration entries in array order, and each ID is the stored value. The
// declared size must equal the number of items listed: a larger size would add value-initialized
// {0, empty caption} entries.
constexpr std::array<TRoundModeItem, 7> cHourRoundModes = {{
    {0, "По умолчанию"},
    {-1, "Не округлять"},
    {10, "Кратно 10 минут в большую сторону"},
    {15, "Кратно 15 минут в большую сторону"},
    {20, "Кратно 20 минут в большую сторону"},
    {30, "Кратно 30 минут в большую сторону"},
    {1000, "До целого в большую сторону"},
}};
constexpr std::array<TRoundModeItem, 3> cDayRoundModes = {{
    {0, "По умолчанию"},
    {999, "В меньшую сторону до целых суток"},
    {1000, "В большую сторону до целых суток"},
}};

// Adds one enumeration entry per element of AItems, in the span's order, each with -1 as Add's
// second argument. It returns the field so the constructor can keep it.
TNuvraEnumField* AddRoundModeField(TGenTable* ATable, std::string_view AFieldName, std::string_view ACaption,
                                   std::span<const TRoundModeItem> AItems) {
  TNuvraEnumField* field = AddEnumField(ATable, AFieldName, ACaption);
  for (const TRoundModeItem& item : AItems) field->Enum().Add(item.ID, -1, item.Caption);
  return field;
}
}  // namespace

TGenTable::TGenTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                     TNuvraTableOptions AOptions)
    : TNuvraTable(ADataBase, ACharName, ATableName, AOptions) {
  SetTableCaption("Администрирование");
  FWebApiKey = AddStringField(this, "WebApiKey", "WebApiKey");
  FDefaultOwnCompany = AddRefField(this, "DefaultOwnCompany", "DefaultOwnCompany");
  // These helpers fix the order in which fields are added: money display, then orders, then the
  // ticket scanner's fields.
  AddMoneyDisplayFields();
  AddOrdersFields();
  AddQRCodeScannerFields();
  NameSingleRecord(cGenRecordID);
}

void TGenTable::AddMoneyDisplayFields() {
  FUseCustomCurrencyString = AddBooleanField(this, "UseCustomCurrencyString", "UseCustomCurrencyString");
  // The extra argument caps the text at cCustomCurrencyStringMaxLength characters.
  FCustomCurrencyString =
      AddStringField(this, "CustomCurrencyString", "CustomCurrencyString", {}, cCustomCurrencyStringMaxLength);
  FHideCurrencyCents = AddBooleanField(this, "HideCurrencyCents", "HideCurrencyCents");
  FPrintCurrTextNoCurrName = AddBooleanField(this, "PrintCurrTextNoCurrName", "PrintCurrTextNoCurrName");
  FPrintCurrTextForceEmptyCents = AddBooleanField(this, "PrintCurrTextForceEmptyCents", "PrintCurrTextForceEmptyCents");
}

void TGenTable::AddOrdersFields() {
  FOrdersDepositMode = AddBooleanField(this, "OrdersDepositMode", "OrdersDepositMode");
  // A plain integer field, so it may be null. ReadGenSettings turns a null into nullopt rather
  // than a number.
  FAutoProlongFinishBuffer = AddIntegerField(this, "AutoProlongFinishBuffer", "AutoProlongFinishBuffer");
  FHourOrdersRoundMode =
      AddRoundModeField(this, "HourOrdersRoundMode", "Способ округления для почасовых заказов", cHourRoundModes);
  FDayOrdersRoundMode =
      AddRoundModeField(this, "DayOrdersRoundMode", "Способ округления для посуточных заказов", cDayRoundModes);
}

// What a ticket scanner checks of an order and changes on it.
void TGenTable::AddQRCodeScannerFields() {
  // Every scanner field uses its field name as its caption too, so each lambda takes a single
  // name.
  const auto addSwitch = [this](std::string_view AName) { return AddBooleanField(this, AName, AName); };
  const auto addNumber = [this](std::string_view AName) { return AddIntegerField(this, AName, AName); };
  const auto addMark = [this](std::string_view AName) { return AddStringField(this, AName, AName); };
  // Every member of FQRCodeScanner must be set here, since CurrentQRCodeScanner dereferences all
  // ten without a check.
  FQRCodeScanner.Validating = addSwitch("QRCodeScannerValidating");
  FQRCodeScanner.DisableUnpayed = addSwitch("QRCodeScannerDisableUnpayed");
  FQRCodeScanner.DisableByDate = addSwitch("QRCodeScannerDisableByDate");
  FQRCodeScanner.DisableByTime = addSwitch("QRCodeScannerDisableByTime");
  FQRCodeScanner.DisableMinutesBefore = addNumber("QRCodeScannerDisableMinutesBefore");
  FQRCodeScanner.DisableMinutesAfter = addNumber("QRCodeScannerDisableMinutesAfter");
  FQRCodeScanner.SetOrderState = addNumber("QRCodeScannerSetOrderState");
  FQRCodeScanner.DisableWithMark = addMark("QRCodeScannerDisableWithMark");
  FQRCodeScanner.IncludeOrderMark = addMark("QRCodeScannerIncludeOrderMark");
  FQRCodeScanner.ExcludeOrderMark = addMark("QRCodeScannerExcludeOrderMark");
}

// The name registered here is the same text that ClassName returns.
void InstallGenTableClass(TNuvraTableDescriptors& ARegistry) { DefineTableClass<TGenTable>(ARegistry, "TGenTable"); }

}  // namespace nuvra
