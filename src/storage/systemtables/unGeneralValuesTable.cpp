// TGeneralValuesTable: reading and writing general values by key, and the installation of its class.

#include "unGeneralValuesTable.h"

#include "unNuvraFieldFactories.h"
#include "unNuvraTableClass.h"
#include "unNuvraTableGuards.h"
#include "unTableRegistry.h"

namespace nuvra {

TGeneralValuesTable::TGeneralValuesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                         std::string_view ATableName, TNuvraTableOptions AOptions)
    : TNuvraTable(ADataBase, ACharName, ATableName, AOptions) {
  SetTableCaption("Администрирование");
  FValue = AddStringField(this, "Value", "Значение");
}

std::string TGeneralValuesTable::GetValues(std::string_view AKey) {
  TNuvraTableReadGuard read(*this);
  // A missing key and a record holding empty text both give an empty string.
  return Locate(TID(AKey)) ? FValue->Value() : std::string();
}

std::string TGeneralValuesTable::GetValueDef(std::string_view AKey, std::string_view ADefault,
                                             std::string_view AEmpty) {
  std::string value = GetValues(AKey);
  // With AEmpty "" a missing key yields ADefault. With AEmpty "0" a stored "0" yields ADefault,
  // while a missing key returns "".
  return value == AEmpty ? std::string(ADefault) : value;
}

void TGeneralValuesTable::SetValues(std::string_view AKey, std::string_view AValue) {
  // The lookup, the edit or append, and the post all run inside one update bracket.
  TNuvraTableUpdateGuard update(*this, true);
  if (Locate(TID(AKey))) {
    // An equal value returns before Edit, so nothing is written or posted.
    if (FValue->Value() == AValue) return;
    Edit();
  } else {
    // A missing key with empty text creates no record. Reading it later still gives empty.
    if (AValue.empty()) return;
    AppendWithID(TID(AKey));
  }
  FValue->SetValue(AValue);
  Post();
}

void InstallGeneralValuesTableClass(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TGeneralValuesTable>(ARegistry, "TGeneralValuesTable");
}

}  // namespace nuvra
