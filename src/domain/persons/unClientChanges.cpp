/*
 * Adds and edits clients in the clients table. Each change checks the values first, then appends
 * or locates the record, applies the values and posts under an update guard, cancelling on
 * failure. A new client is then shown to the caller's answer writer and announced by its trigger.
 */
#include "unClientChanges.h"

#include "cuLog.h"
#include "cuScopeGuard.h"
#include "unDomainTableVars.h"
#include "unNuvraTableGuards.h"
#include "unPersonTables.h"
#include "unTableTriggers.h"
#include "unTriggerEvents.h"

namespace nuvra {

namespace {

// Throws std::bad_cast when ClientsTable is not a TClientsTable.
TClientsTable& Clients() { return dynamic_cast<TClientsTable&>(*ClientsTable); }

// Appends a person to ATable from AValues and posts it; a failure leaves no half-made record behind.
TID AddPerson(TNuvraTable& ATable, const TPersonValues& AValues) {
  WriteLog("AddPerson");
  AValues.Check();
  const TNuvraTableUpdateGuard update(ATable, false);
  ATable.Append();
  // This is set up after Append, so only a failure from here on cancels the appended record.
  const TScopeFailure cancel([&ATable] { ATable.Cancel(); });
  AValues.ApplyForCurrent(ATable);
  ATable.Post();
  return ATable.Cur();
}

void EditPerson(TNuvraTable& ATable, const TID& AID, const TPersonValues& AValues) {
  WriteLog("EditPerson " + AID);
  AValues.Check();
  const TNuvraTableUpdateGuard update(ATable, false);
  ATable.Locate(AID, {TNuvraTableLocateOption::ntloRaiseException});
  ATable.Edit();
  const TScopeFailure cancel([&ATable] { ATable.Cancel(); });
  AValues.ApplyForCurrent(ATable);
  ATable.Post();
}

}  // namespace

TID AddClient(const TPersonValues& AValues, const std::function<void()>& AWriteAnswer) {
  TClientsTable& clients = Clients();
  const TID client = AddPerson(clients, AValues);
  {
    const TNuvraTableReadGuard read(clients);
    clients.Locate(client);
    AWriteAnswer();
  }
  // The event is raised after the read guard is released, once the answer is written.
  clients.CallTriggerFor(client, cClientCreatedEvent, tepkAutomatic);
  return client;
}

void EditClient(const TID& AClient, const TPersonValues& AValues) { EditPerson(Clients(), AClient, AValues); }

}  // namespace nuvra
