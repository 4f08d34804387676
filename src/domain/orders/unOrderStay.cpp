// TOrdersTable: the stay of the current order: its kind, its period with the default times, its guests by
// gender, and the names of its items.

#include <cmath>

#include "cuLocalization.h"
#include "unCustomPersonsTable.h"
#include "unDomainTableVars.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraTableGuards.h"
#include "unOrdersTable.h"
#include "unRoomsTable.h"
#include "unTableVarLookupField.h"

namespace nuvra {

namespace {

// Shown in a location's place when the rooms table is missing or the item cannot be located, so
// each location still adds one name.
constexpr TLocalizedText cRecordNotFound = {"(record not found)", "(запись не найдена)"};
// A day fraction of 0.5, used for a side of the stay that is bound to another order and has no
// explicit time.
constexpr TDateTime cNoon = 0.5;
constexpr int cMale = 1;
constexpr int cFemale = 2;

// The display name of ARecord in ATable's variable; empty without the table or the record.
std::string NameIn(TNuvraTable* ATable, const TID& ARecord) {
  // Empty for a missing table or an empty ID, and also when the record is not found.
  if (ATable == nullptr || ARecord.empty()) return {};
  const TNuvraTableReadGuard read(*ATable);
  return ATable->Locate(ARecord) ? ATable->CurrentDisplayName() : std::string();
}

}  // namespace

// An empty comma text is the only one that names no item.
int TOrdersTable::CurrentOrderKind() { return FLocations->Value().empty() ? cWithoutItemsKind : 0; }

// An order without items gets a zero-length period at DateFrom with no time added. Otherwise each
// side adds its explicit time. A missing time falls back to the default start or finish time, or
// to noon when that side is bound to another order. For example, DateFrom D with no time and a set
// BindFromOrderID gives a start of D + 0.5.
TDateTimePeriod TOrdersTable::CurrentPeriod() {
  TDateTimePeriod period;
  period.Start = FDateFrom->Value();
  if (CurrentOrderKind() == cWithoutItemsKind) {
    period.Finish = period.Start;
    return period;
  }
  period.Finish = FDateTo->Value();
  if (!FTimeFrom->IsNull())
    period.Start += FTimeFrom->Value();
  else
    period.Start += FBindFromOrderID->Value().empty() ? FDefaultStartTime : cNoon;
  if (!FTimeTo->IsNull())
    period.Finish += FTimeTo->Value();
  else
    period.Finish += FBindToOrderID->Value().empty() ? FDefaultFinishTime : cNoon;
  return period;
}

int TOrdersTable::CurrentPeriodDays() {
  const TDateTimePeriod period = CurrentPeriod();
  // Counts calendar dates, ignoring times: a stay from the 10th at 14:00 to the 12th at 12:00 is 2
  // days.
  return static_cast<int>(std::floor(period.Finish) - std::floor(period.Start));
}

void TOrdersTable::CurrentOrderGender(int& AMale, int& AFemale, int& AUnknown) {
  // All three counts start at zero. A client with no clients table, not found, or with a gender
  // other than 1 or 2 counts as unknown.
  AMale = AFemale = AUnknown = 0;
  auto* clients = dynamic_cast<TCustomPersonsTable*>(ClientsTable);
  for (const TID& client : FClients->Values()) {
    int gender = 0;
    if (clients != nullptr) {
      const TNuvraTableReadGuard read(*clients);
      if (clients->Locate(client)) gender = clients->Gender()->Value();
    }
    if (gender == cMale)
      ++AMale;
    else if (gender == cFemale)
      ++AFemale;
    else
      ++AUnknown;
  }
}

// Every location adds one comma-separated name, or the not-found text. When asked and set, the
// room type's name and then the filial's name are appended, each after a space.
std::string TOrdersTable::CalcLocationNames(const TIDs& ALocations, bool AIncludeFilials, bool AIncludeRoomTypes) {
  auto* items = dynamic_cast<TRoomsTable*>(RoomsTable);
  std::string names;
  for (const TID& location : ALocations) {
    if (!names.empty()) names += ", ";
    if (items == nullptr) {
      names += GetLocalizedText(cRecordNotFound);
      continue;
    }
    const TNuvraTableReadGuard read(*items);
    if (!items->Locate(location)) {
      names += GetLocalizedText(cRecordNotFound);
      continue;
    }
    names += items->CurrentDisplayName();
    const TID category = items->RoomType()->ID()->Value();
    const TID filial = items->Filial()->ID()->Value();
    if (AIncludeRoomTypes && !category.empty()) names += " " + NameIn(RoomTypesTable, category);
    if (AIncludeFilials && !filial.empty()) names += " " + NameIn(BuildingsTable, filial);
  }
  return names;
}

}  // namespace nuvra
