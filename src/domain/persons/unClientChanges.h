#pragma once
// The changes of clients a request asks for: a new client, a client's values edited.

#include <functional>

#include "cuID.h"
#include "unPersonValues.h"

namespace nuvra {

// Appends a client from AValues after checking them; a failure leaves no half-made record behind.
// AWriteAnswer runs with the new client current, inside the clients' read, before the client's event 200 is
// raised. Returns the new client.
TID AddClient(const TPersonValues& AValues, const std::function<void()>& AWriteAnswer);

// Writes AValues into client AClient after checking them; a failure leaves the client as it was.
void EditClient(const TID& AClient, const TPersonValues& AValues);

}  // namespace nuvra
