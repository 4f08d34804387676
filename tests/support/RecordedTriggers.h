#pragma once
// TRecordedTriggers: the trigger handler of tests, installed for its lifetime, keeping every event the tables
// and commands raise with what its parameters say.

#include <string>
#include <utility>
#include <vector>

#include "cuID.h"
#include "unTableTriggers.h"

namespace nuvra::test {

// Installs itself as the process's trigger handler while it exists.
class TRecordedTriggers : public TTableTriggerHandler {
 public:
  // One event as raised.
  struct TCall {
    int EventID;
    int ProcessKind;
    TNuvraTable* Source;
    TID SourceID;
    TNuvraTable* PersonsTable;
    TIDs Persons;
    std::vector<std::string> Files;   // the names the attached files are given
    std::vector<std::string> Values;  // "NAME=value", in name order
    TIDs Promouters;                  // the agent employee, partner and client
  };

  TRecordedTriggers() { SetTableTriggerHandler(this); }
  ~TRecordedTriggers() override { SetTableTriggerHandler(nullptr); }
  TRecordedTriggers(const TRecordedTriggers&) = delete;
  TRecordedTriggers& operator=(const TRecordedTriggers&) = delete;

  void CallTrigger(int ATriggerEventID, int AProcessKind, TTriggerEventParams& AParams) override {
    std::vector<std::string> values;
    for (const auto& [name, value] : AParams.Values()) values.push_back(name + "=" + value.AsString());
    Calls.push_back({ATriggerEventID, AProcessKind, AParams.SourceTable(), AParams.SourceID(), AParams.PersonsTable(),
                     AParams.Persons(), AParams.NewFileNamesShort(), std::move(values),
                     {AParams.PromouterEmployee(), AParams.PromouterPartner(), AParams.PromouterClient()}});
  }
  // The event identifiers in the order raised.
  std::vector<int> Events() const {
    std::vector<int> events;
    for (const TCall& call : Calls) events.push_back(call.EventID);
    return events;
  }

  std::vector<TCall> Calls;
};

}  // namespace nuvra::test
