#pragma once
// TGenTable: the account's single settings record ("Gen"): the public API key, how money is shown and the
// ticket scanner's checks (read by name).

#include <string_view>

#include "unNuvraTable.h"

namespace nuvra {

class TNuvraBooleanField;
class TNuvraStringField;
class TNuvraTableDescriptors;

// The identifier of the settings record until a table file supplies the stored one.
inline constexpr std::string_view cGenRecordID = "Gen";

// The "Gen" table. Its one record exists from construction on, with the identifier "Gen".
class TGenTable : public TNuvraTable {
 public:
  TGenTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
            TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TGenTable"; }

  // The key the public API checks.
  TNuvraStringField* WebApiKey() const { return FWebApiKey; }
  TNuvraBooleanField* UseCustomCurrencyString() const { return FUseCustomCurrencyString; }
  // At most 8 characters.
  TNuvraStringField* CustomCurrencyString() const { return FCustomCurrencyString; }
  TNuvraBooleanField* HideCurrencyCents() const { return FHideCurrencyCents; }

 private:
  void AddQRCodeScannerFields();

  TNuvraStringField* FWebApiKey;
  TNuvraBooleanField* FUseCustomCurrencyString;
  TNuvraStringField* FCustomCurrencyString;
  TNuvraBooleanField* FHideCurrencyCents;
};

// Installs the creation of TGenTable into its class of ARegistry.
void InstallGenTableClass(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
