#pragma once
// The order values a request gives: "state", "customer", the agent's keys, "summ", "notes", "marks", and the
// marks to include and exclude.

#include "unOrderValues.h"

namespace nuvra {

class TCustomWebQuery;

// The order values of AQuery. A key counts as given when its parameter is present, even empty; an agent
// given as "promouter_partner" is read before the older key "promouter".
TOrderValues OrderValuesFromParams(const TCustomWebQuery& AQuery);

}  // namespace nuvra
