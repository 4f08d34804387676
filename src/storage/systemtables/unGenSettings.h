#pragma once
// TGenSettings: the values of the account's settings record ("Gen") that the rest of the program reads, taken
// in one read of the record.

#include <optional>
#include <string>

#include "cuID.h"

namespace nuvra {

class TNuvraTable;

// What a ticket scanner checks of an order and changes on it; a number without a value is nothing.
struct TQRCodeScannerSettings {
  bool Validating = false;
  bool DisableUnpayed = false;
  bool DisableByDate = false;
  bool DisableByTime = false;
  std::optional<int> DisableMinutesBefore;
  std::optional<int> DisableMinutesAfter;
  std::optional<int> SetOrderState;
  std::string DisableWithMark;
  std::string IncludeOrderMark;
  std::string ExcludeOrderMark;
};

// The settings as values; a setting without a value is its default.
struct TGenSettings {
  TID DefaultOwnCompany;
  bool PrintCurrTextNoCurrName = false;
  bool PrintCurrTextForceEmptyCents = false;
  bool OrdersDepositMode = false;
  std::optional<int> AutoProlongFinishBuffer;
  int HourOrdersRoundMode = 0;
  int DayOrdersRoundMode = 0;
  TQRCodeScannerSettings QRCodeScanner;
};

// The settings of AGen's record, read inside a reference and a read bracket; the defaults when AGen is no
// "Gen" table (nullptr included) or holds no record.
TGenSettings ReadGenSettings(TNuvraTable* AGen);

}  // namespace nuvra
