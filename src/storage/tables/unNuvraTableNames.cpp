// TNuvraTable: the cached lists of record names.

#include <algorithm>

#include "cuText.h"
#include "unNuvraTable.h"

namespace nuvra {

// Built once on first use, without any read-access check, and kept until DropNames.
const TNuvraTable::TNamedRecords& TNuvraTable::NamesAll() {
  if (!FNamesAll) {
    auto names = std::make_unique<TNamedRecords>();
    FillNames(*names, false, 0);
    FNamesAll = std::move(names);
  }
  return *FNamesAll;
}

const TNuvraTable::TNamedRecords& TNuvraTable::NamesAccessed() {
  if (!FNamesAccessed) {
    auto names = std::make_unique<TNamedRecords>();
    FillNames(*names, true, 0);
    FNamesAccessed = std::move(names);
  }
  return *FNamesAccessed;
}

void TNuvraTable::FillNames(TNamedRecords& ANames, bool ACheckReadAccess, TDateTime AActualOnDate) {
  ForEachRead(
      [&](bool&) {
        if (!ACheckReadAccess || CurrentCheckReadAccess(false))
          ANames.push_back({CurrentDisplayName(), CurrentNamedID()});
      },
      AActualOnDate);
  // stable_sort keeps records whose names compare equal under CompareText in the order ForEachRead
  // visited them.
  std::stable_sort(ANames.begin(), ANames.end(),
                   [](const TNamedRecord& A, const TNamedRecord& B) { return CompareText(A.Name, B.Name) < 0; });
}

// After this the next NamesAll or NamesAccessed call rebuilds its list, and a reference returned
// earlier points to freed memory.
void TNuvraTable::DropNames() {
  FNamesAll.reset();
  FNamesAccessed.reset();
}

}  // namespace nuvra
