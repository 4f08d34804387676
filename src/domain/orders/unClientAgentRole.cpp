/*
 * Turns a client's agent role on or off by adding or deleting its record in the agents table,
 * found by client ID. The client is checked first under a read guard of the clients table, and the
 * agents table is changed under an update guard.
 */
#include "unClientAgentRole.h"

#include "cuScopeGuard.h"
#include "unDomainTableVars.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraTableGuards.h"
#include "unPersonValues.h"
#include "unPromoutersTable.h"

namespace nuvra {

namespace {

// Raises the not-found text unless AClient is a client.
void CheckClientExists(const TID& AClient) {
  TNuvraTable& clients = *ClientsTable;
  const TNuvraTableReadGuard read(clients);
  if (!clients.Locate(AClient)) RaiseClientNotFound(AClient);
}

}  // namespace

void SetClientAgentRole(const TID& AClient, bool AEnabled) {
  CheckClientExists(AClient);
  auto& agents = dynamic_cast<TPromoutersTable&>(*PromoutersTable);
  const TNuvraTableUpdateGuard update(agents, false);
  const bool exists = agents.Locate1(agents.ClientID(), TVariant(AClient));
  if (AEnabled && !exists) {
    agents.Append();
    // If setting the client or posting fails, the appended record is cancelled rather than left
    // half-filled.
    const TScopeFailure cancel([&agents] { agents.Cancel(); });
    agents.ClientID()->SetValue(AClient);
    agents.Post();
  } else if (!AEnabled && exists) {
    // Deletes the record that Locate1 made current.
    agents.DeleteWithSubRecords();
  }
}

}  // namespace nuvra
