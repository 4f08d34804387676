/*
 * Keeps one owned marks table for each marked table's address. Asking again for the same address
 * replaces the earlier table and frees it.
 */
#include "unInMemoryMarksTables.h"

#include "unNuvraTableMarks.h"

namespace nuvra {

TInMemoryMarksTables::TInMemoryMarksTables() = default;

TInMemoryMarksTables::~TInMemoryMarksTables() = default;

TMarksTable& TInMemoryMarksTables::MarksTableOf(TNuvraTable& AMarkedTable) {
  auto marks = std::make_unique<TMarksTable>(AMarkedTable);
  TMarksTable& made = *marks;
  // insert_or_assign destroys any previous table for this address, so earlier references to it
  // become invalid.
  FMarksTables.insert_or_assign(&AMarkedTable, std::move(marks));
  return made;
}

bool TInMemoryMarksTables::Forget(const TNuvraTable& AMarkedTable) { return FMarksTables.erase(&AMarkedTable) > 0; }

}  // namespace nuvra
