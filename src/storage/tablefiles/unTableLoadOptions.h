#pragma once
// TNuvraTableLoadOptions, what a table of a database should hold (archived records, the period of its data
// files, whether to load at all), and TNuvraTableLoadState, what it holds after its last load.

#include <functional>
#include <utility>

#include "cuDatePeriod.h"

namespace nuvra {

// What a table should hold. A change made outside an update (or at the last EndUpdate after a change)
// calls the change handler, through which the table reloads at once when it is referenced.
class TNuvraTableLoadOptions {
 public:
  bool Archives() const { return FArchives; }
  void SetArchives(bool AValue);
  // The period whose data files are loaded; both bounds 0 (the default) loads every file.
  const TDatePeriod& Period() const { return FPeriod; }
  void SetPeriod(const TDatePeriod& AValue);
  bool SkipLoad() const { return FSkipLoad; }
  void SetSkipLoad(bool AValue);

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();

  void SetOnChanged(std::function<void()> AOnChanged) { FOnChanged = std::move(AOnChanged); }

 private:
  void Changed();

  bool FArchives = false;
  TDatePeriod FPeriod;
  bool FSkipLoad = false;
  int FUpdateCount = 0;
  bool FChangedInUpdate = false;
  std::function<void()> FOnChanged;
};

// What a table holds; everything false after construction and at the start of every load.
struct TNuvraTableLoadState {
  // The archive switch the files were loaded with.
  bool Archives = false;
  // Files and transactions have been loaded.
  bool TransactionsLoaded = false;
  // Set by transaction application when an action concerned a record that was not loaded.
  bool HasTransactionsOverNonloadedRecords = false;
  // Some file left archived records out.
  bool HasSkippedArchiveRecords = false;

  void Reset() { *this = {}; }
};

}  // namespace nuvra
