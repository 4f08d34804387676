#pragma once
// The process-wide table registry: the tables a database creates when it is given no registry of its own.

#include "unTableRegistry.h"

namespace nuvra {

// Created on the first call with the classes of the storage engine's own tables ("Log", "Gen", "Days",
// "GeneralValues", "WebBooking") defined; the layer that defines the schema adds the tables at start-up.
TNuvraTableDescriptors& TableDescriptors();

}  // namespace nuvra
