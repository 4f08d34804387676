#pragma once
// TGenTable: the account's single settings record ("Gen"): the public API key, how money is shown, the own
// company, the orders' settings and the ticket scanner's checks.

#include <string_view>

#include "unNuvraTable.h"

namespace nuvra {

class TNuvraBooleanField;
class TNuvraEnumField;
class TNuvraIntegerField;
class TNuvraRefField;
class TNuvraStringField;
class TNuvraTableDescriptors;

// The identifier of the settings record until a table file supplies the stored one.
inline constexpr std::string_view cGenRecordID = "Gen";

// The ticket scanner's fields of "Gen". Ownership: the fields belong to the table.
struct TQRCodeScannerFields {
  TNuvraBooleanField* Validating;
  TNuvraBooleanField* DisableUnpayed;
  TNuvraBooleanField* DisableByDate;
  TNuvraBooleanField* DisableByTime;
  TNuvraIntegerField* DisableMinutesBefore;
  TNuvraIntegerField* DisableMinutesAfter;
  TNuvraIntegerField* SetOrderState;
  TNuvraStringField* DisableWithMark;
  TNuvraStringField* IncludeOrderMark;
  TNuvraStringField* ExcludeOrderMark;
};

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
  // Amounts in words without the currency's words, and with "00" for a zero fraction.
  TNuvraBooleanField* PrintCurrTextNoCurrName() const { return FPrintCurrTextNoCurrName; }
  TNuvraBooleanField* PrintCurrTextForceEmptyCents() const { return FPrintCurrTextForceEmptyCents; }
  // The own company that documents and messages name when nothing else chooses one. A plain reference: the
  // own-companies table belongs to the rental schema, which is built on top of this table.
  TNuvraRefField* DefaultOwnCompany() const { return FDefaultOwnCompany; }
  // Orders show the balance instead of the amount due.
  TNuvraBooleanField* OrdersDepositMode() const { return FOrdersDepositMode; }
  // Days that an open order which prolongs itself is taken to run past its departure (occupancy).
  TNuvraIntegerField* AutoProlongFinishBuffer() const { return FAutoProlongFinishBuffer; }
  // How the remainder of an hourly stay is counted: 0 default, -1 exactly, 10 ... 30 up to that many minutes,
  // 1000 up to a whole hour.
  TNuvraEnumField* HourOrdersRoundMode() const { return FHourOrdersRoundMode; }
  // How a daily stay is cut to whole days: 0 default (by dates), 999 down, 1000 up.
  TNuvraEnumField* DayOrdersRoundMode() const { return FDayOrdersRoundMode; }
  const TQRCodeScannerFields& QRCodeScanner() const { return FQRCodeScanner; }

 private:
  void AddMoneyDisplayFields();
  void AddOrdersFields();
  void AddQRCodeScannerFields();

  TNuvraStringField* FWebApiKey;
  TNuvraBooleanField* FUseCustomCurrencyString;
  TNuvraStringField* FCustomCurrencyString;
  TNuvraBooleanField* FHideCurrencyCents;
  TNuvraBooleanField* FPrintCurrTextNoCurrName;
  TNuvraBooleanField* FPrintCurrTextForceEmptyCents;
  TNuvraRefField* FDefaultOwnCompany;
  TNuvraBooleanField* FOrdersDepositMode;
  TNuvraIntegerField* FAutoProlongFinishBuffer;
  TNuvraEnumField* FHourOrdersRoundMode;
  TNuvraEnumField* FDayOrdersRoundMode;
  TQRCodeScannerFields FQRCodeScanner;
};

// Installs the creation of TGenTable into its class of ARegistry.
void InstallGenTableClass(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
