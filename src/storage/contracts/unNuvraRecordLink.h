#pragma once
// TNuvraRecordLink: a record that refers to a record of another table, as the search for links reports it.

#include <vector>

#include "cuID.h"

namespace nuvra {

class TNuvraTable;

// The referring table and record and, when asked for, the record referred to (else empty).
struct TNuvraRecordLink {
  TNuvraTable* Table = nullptr;
  TID Record;
  TID Target;
  friend bool operator==(const TNuvraRecordLink&, const TNuvraRecordLink&) = default;
};
using TNuvraRecordLinks = std::vector<TNuvraRecordLink>;

}  // namespace nuvra
