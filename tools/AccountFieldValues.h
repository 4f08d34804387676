#pragma once
// The JSON form of field values in account descriptions, transactions and dumps: one JSON value per field
// kind, read into the current record of a table and written back from it.

#include <nlohmann/json.hpp>

#include <string>

#include "cuDateTime.h"

namespace nuvra {

class TNuvraField;

// Stores AValue into AField of its table's current record. The forms by kind: Boolean true/false; integer,
// percent, colour and enumeration a whole number; float a number; currency a decimal text ("12.5"); date
// "yyyy-mm-dd"; time "hh:nn" (or "hh:nn:ss" for a field that keeps seconds); identifier lists and
// comma-separated texts an array of texts; blob and image the bytes as hex text; every other kind a text.
// null clears the value. A value of the wrong form raises Exception with a message that names the problem
// but not the place ("not a currency value \"12,x\"").
void SetFieldFromJson(TNuvraField& AField, const nlohmann::json& AValue);

// The value of AField in the current record in the form above; null when the field holds no value (a
// Boolean holding False counts as no value).
nlohmann::json FieldToJson(TNuvraField& AField);

// Adds ADifference (in the field's form) to the value of AField in the current record; only for integer,
// float and currency fields, where an empty value counts as 0.
void AddDifferenceFromJson(TNuvraField& AField, const nlohmann::json& ADifference);

// The date of a text "yyyy-mm-dd"; raises Exception "not a date \"...\" (yyyy-mm-dd)" otherwise.
TDateTime ParseJsonDate(const nlohmann::json& AValue);
// "yyyy-mm-dd" of a date.
std::string FormatJsonDate(TDateTime ADate);

}  // namespace nuvra
