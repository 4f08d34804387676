// TGenTable: the fields of the settings record, its identifier, and the installation of its class.

#include "unGenTable.h"

#include "unNuvraFieldFactories.h"
#include "unNuvraTableClass.h"
#include "unTableRegistry.h"

namespace nuvra {

namespace {
constexpr int cCustomCurrencyStringMaxLength = 8;
}  // namespace

TGenTable::TGenTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                     TNuvraTableOptions AOptions)
    : TNuvraTable(ADataBase, ACharName, ATableName, AOptions) {
  SetTableCaption("Администрирование");
  FWebApiKey = AddStringField(this, "WebApiKey", "WebApiKey");
  FUseCustomCurrencyString = AddBooleanField(this, "UseCustomCurrencyString", "UseCustomCurrencyString");
  FCustomCurrencyString =
      AddStringField(this, "CustomCurrencyString", "CustomCurrencyString", {}, cCustomCurrencyStringMaxLength);
  FHideCurrencyCents = AddBooleanField(this, "HideCurrencyCents", "HideCurrencyCents");
  // Days that an open order which prolongs itself is taken to run past its departure (occupancy).
  AddIntegerField(this, "AutoProlongFinishBuffer", "AutoProlongFinishBuffer");
  // Orders show the balance instead of the amount due.
  AddBooleanField(this, "OrdersDepositMode", "OrdersDepositMode");
  AddQRCodeScannerFields();
  NameSingleRecord(cGenRecordID);
}

// What a ticket scanner checks of an order and changes on it.
void TGenTable::AddQRCodeScannerFields() {
  for (const std::string_view name : {"QRCodeScannerValidating", "QRCodeScannerDisableUnpayed",
                                      "QRCodeScannerDisableByDate", "QRCodeScannerDisableByTime"})
    AddBooleanField(this, name, name);
  for (const std::string_view name :
       {"QRCodeScannerDisableMinutesBefore", "QRCodeScannerDisableMinutesAfter", "QRCodeScannerSetOrderState"})
    AddIntegerField(this, name, name);
  for (const std::string_view name :
       {"QRCodeScannerDisableWithMark", "QRCodeScannerIncludeOrderMark", "QRCodeScannerExcludeOrderMark"})
    AddStringField(this, name, name);
}

void InstallGenTableClass(TNuvraTableDescriptors& ARegistry) { DefineTableClass<TGenTable>(ARegistry, "TGenTable"); }

}  // namespace nuvra
