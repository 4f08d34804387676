/*
 * Load option setters that call the change handler only when a value really changes. Between
 * BeginUpdate and the outermost EndUpdate, those calls collapse into one.
 */
#include "unTableLoadOptions.h"

namespace nuvra {

void TNuvraTableLoadOptions::SetArchives(bool AValue) {
  if (FArchives == AValue) return;
  FArchives = AValue;
  Changed();
}

void TNuvraTableLoadOptions::SetPeriod(const TDatePeriod& AValue) {
  if (FPeriod == AValue) return;
  FPeriod = AValue;
  Changed();
}

void TNuvraTableLoadOptions::SetSkipLoad(bool AValue) {
  if (FSkipLoad == AValue) return;
  FSkipLoad = AValue;
  Changed();
}

void TNuvraTableLoadOptions::EndUpdate() {
  // An unmatched EndUpdate is ignored, so the update count never drops below 0.
  if (FUpdateCount == 0) return;
  if (--FUpdateCount > 0 || !FChangedInUpdate) return;
  FChangedInUpdate = false;
  if (FOnChanged) FOnChanged();
}

void TNuvraTableLoadOptions::Changed() {
  if (FUpdateCount > 0) {
    FChangedInUpdate = true;
    return;
  }
  if (FOnChanged) FOnChanged();
}

}  // namespace nuvra
