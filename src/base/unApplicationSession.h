#pragma once
// The application session: process-wide facts about this running program (when it started, which machine it
// names itself in file names and reports, how money is written).

#include <string>

#include "cuDateTime.h"

namespace nuvra {

// One per process, owned by the worker object; while it exists ApplicationSession() returns it.
class TApplicationSession {
 public:
  TApplicationSession();
  ~TApplicationSession();
  TApplicationSession(const TApplicationSession&) = delete;
  TApplicationSession& operator=(const TApplicationSession&) = delete;

  TDateTime StartDateTime() const { return FStartDateTime; }
  const std::string& MachineID() const { return FMachineID; }
  void SetMachineID(std::string AMachineID) { FMachineID = std::move(AMachineID); }
  const std::string& CurrencyString() const { return FCurrencyString; }
  void SetCurrencyString(std::string ACurrencyString) { FCurrencyString = std::move(ACurrencyString); }

  bool ShowLoginWebLinks() const { return true; }
  bool ShowWebLinks() const { return true; }
  bool CloseOnFinish() const { return false; }
  bool Silent() const { return false; }
  bool LowLevelMode() const { return false; }
  bool ShowCurrencyCents() const { return false; }

 private:
  TDateTime FStartDateTime;
  std::string FMachineID;
  std::string FCurrencyString;
};

// The process's application session, or nullptr before the worker created it / after it freed it.
TApplicationSession* ApplicationSession();

}  // namespace nuvra
