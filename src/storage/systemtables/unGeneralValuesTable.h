#pragma once
// TGeneralValuesTable: the account's general values ("GeneralValues"), numbered settings texts kept one per
// record: the record identifier is the key ("1007"), the field Value holds the text.

#include <string>
#include <string_view>

#include "unGeneralValuesSource.h"
#include "unNuvraTable.h"

namespace nuvra {

class TNuvraStringField;
class TNuvraTableDescriptors;

// The general-values table; also the storage engine's general-values source while its database is open.
class TGeneralValuesTable : public TNuvraTable, public TGeneralValuesSource {
 public:
  TGeneralValuesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                      TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TGeneralValuesTable"; }

  TNuvraStringField* Value() const { return FValue; }
  // The text stored under AKey, or empty.
  std::string GetValues(std::string_view AKey) override;
  // The stored text, or ADefault when the stored text equals AEmpty.
  std::string GetValueDef(std::string_view AKey, std::string_view ADefault, std::string_view AEmpty = {});
  // Inside one table update: edits a record whose value differs, appends a record for a missing key unless
  // AValue is empty; an unchanged value writes nothing.
  void SetValues(std::string_view AKey, std::string_view AValue);

 private:
  TNuvraStringField* FValue;
};

// Installs the creation of TGeneralValuesTable into its class of ARegistry.
void InstallGeneralValuesTableClass(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
