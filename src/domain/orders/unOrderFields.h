#pragma once
// What the units of the orders table share when they declare and calculate fields: the options of a
// calculated field and the small value helpers of the calculations.

#include <vector>

#include "cuCurrency.h"
#include "cuDateTime.h"
#include "unDateTime.h"
#include "unFieldCalc.h"
#include "unModuleCodes.h"
#include "unModuleDepending.h"
#include "unNuvraField.h"

namespace nuvra {

class TCustomJobsTable;
class TNuvraTable;

// A field calculated on reading, never stored.
inline const TNuvraFieldOptions cOrderCalculated = {TNuvraFieldOption::foNoStore, TNuvraFieldOption::foReadOnly};

// Marks every record of a calculated field for recalculation, unless its calculation is running.
inline void ResetCalculatedField(TNuvraField& AField) {
  if (AField.Calc() != nullptr && !AField.Calc()->Running()) AField.ResetAllValuesCalculated();
}

// Today's local date from the worker's clock object, or the system's while there is none.
inline TDateTime LocalToday() {
  const TDateTimeObject* clock = DateTimeObject();
  return clock != nullptr ? clock->LocalDate() : Date();
}

// The job tables of the database of ATable (services, promo codes), in their order; none without a database.
std::vector<TCustomJobsTable*> JobTablesOf(const TNuvraTable& ATable);

}  // namespace nuvra
