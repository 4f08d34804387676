#pragma once
// The trigger hook of data tables: a table hands trigger events (an event identifier, a process kind and the
// event's parameters) to the trigger events that the automation installs at start-up. Without an installed
// handler no trigger runs.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cuID.h"
#include "cuVariant.h"

namespace nuvra {

class TNuvraTable;

// How a trigger event was called: by the system, or by a user who asked to run it.
enum TTriggerEventProcessKind : int { tepkAutomatic = 0, tepkManual = 1 };

// The parameters of one trigger event: the record it comes from and the values its caller adds.
class TTriggerEventParams {
 public:
  TNuvraTable* SourceTable() const { return FSourceTable; }
  const TID& SourceID() const { return FSourceID; }
  void SetSource(TNuvraTable* ATable, const TID& AID) {
    FSourceTable = ATable;
    FSourceID = AID;
  }
  std::map<std::string, TVariant>& Values() { return FValues; }
  // The persons the event concerns, records of PersonsTable.
  TNuvraTable* PersonsTable() const { return FPersonsTable; }
  const TIDs& Persons() const { return FPersons; }
  void SetPersons(TNuvraTable* APersonsTable, const TIDs& APersons) {
    FPersonsTable = APersonsTable;
    FPersons = APersons;
  }
  // The agents who brought the record: an employee, a partner and a client (each empty when none).
  const TID& PromouterEmployee() const { return FPromouterEmployee; }
  const TID& PromouterPartner() const { return FPromouterPartner; }
  const TID& PromouterClient() const { return FPromouterClient; }
  void SetPromouters(const TID& AEmployee, const TID& APartner, const TID& AClient) {
    FPromouterEmployee = AEmployee;
    FPromouterPartner = APartner;
    FPromouterClient = AClient;
  }
  // Files offered to the event's messages: full paths, and the names to give them.
  const std::vector<std::string>& FilesToAttach() const { return FFilesToAttach; }
  const std::vector<std::string>& NewFileNamesShort() const { return FNewFileNamesShort; }
  void SetFilesToAttach(std::vector<std::string> AFiles, std::vector<std::string> ANewFileNamesShort) {
    FFilesToAttach = std::move(AFiles);
    FNewFileNamesShort = std::move(ANewFileNamesShort);
  }

 private:
  TNuvraTable* FSourceTable = nullptr;
  TID FSourceID;
  std::map<std::string, TVariant> FValues;
  TNuvraTable* FPersonsTable = nullptr;
  TIDs FPersons;
  TID FPromouterEmployee;
  TID FPromouterPartner;
  TID FPromouterClient;
  std::vector<std::string> FFilesToAttach;
  std::vector<std::string> FNewFileNamesShort;
};

// What the automation implements to run trigger events. Ownership: installed by the automation, which keeps
// it alive while tables may call it.
class TTableTriggerHandler {
 public:
  virtual ~TTableTriggerHandler() = default;
  virtual void CallTrigger(int ATriggerEventID, int AProcessKind, TTriggerEventParams& AParams) = 0;
};

// Lets a caller add its own values to the parameters of an event.
using TFillTriggerParamsProc = std::function<void(TTriggerEventParams& AParams)>;

// The process-wide trigger handler (nullptr while none is installed).
TTableTriggerHandler* TableTriggerHandler();
void SetTableTriggerHandler(TTableTriggerHandler* AHandler);
// Hands the event to the installed handler; nothing runs while none is installed.
void CallTableTrigger(int ATriggerEventID, int AProcessKind, TTriggerEventParams& AParams);

}  // namespace nuvra
