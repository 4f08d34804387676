#pragma once
// What the units of the orders table share when they declare and calculate fields: the options of a
// calculated field, module codes, and the small value helpers of the calculations.

#include <optional>

#include "cuCurrency.h"
#include "cuDateTime.h"
#include "unDateTime.h"
#include "unFieldCalc.h"
#include "unModuleDepending.h"
#include "unNuvraField.h"
#include "unNuvraFieldKindsNumeric.h"

namespace nuvra {

// A field calculated on reading, never stored.
inline const TNuvraFieldOptions cOrderCalculated = {TNuvraFieldOption::foNoStore, TNuvraFieldOption::foReadOnly};

inline constexpr TModuleCode cCashboxModule = 16;

// Writes a sum into a calculated field; an empty sum leaves the field Null.
inline void SetNullableCurrency(TNuvraField& AField, const TNullableCurrency& AValue) {
  if (AValue) AField.SetAsVariant(TVariant(*AValue));
}

// The value of a currency field of the current record; empty when Null.
inline TNullableCurrency NullableValue(TNuvraCurrencyField& AField) {
  if (AField.IsNull()) return std::nullopt;
  return AField.Value();
}

// Marks every record of a calculated field for recalculation, unless its calculation is running.
inline void ResetCalculatedField(TNuvraField& AField) {
  if (AField.Calc() != nullptr && !AField.Calc()->Running()) AField.ResetAllValuesCalculated();
}

// Today's local date from the worker's clock object, or the system's while there is none.
inline TDateTime LocalToday() {
  const TDateTimeObject* clock = DateTimeObject();
  return clock != nullptr ? clock->LocalDate() : Date();
}

}  // namespace nuvra
