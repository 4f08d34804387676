#pragma once
// A client made an agent, who brings orders, or no agent.

#include "cuID.h"

namespace nuvra {

// Makes client AClient an agent (a record of the agents table of its own) or no agent (its record goes with
// its dependent records); a client that already is, or is not, an agent is left as it is. Raises "Клиент %s не
// найден в базе данных" for a missing client.
void SetClientAgentRole(const TID& AClient, bool AEnabled);

}  // namespace nuvra
