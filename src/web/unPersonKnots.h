#pragma once
// A person record as a result knot: its values in a fixed order, its guardian, company details, marks, user
// data values and, for a client, the clients it is the guardian of.

#include "unNeedValues.h"

namespace nuvra {

class TKnot;
class TNuvraTable;

// Writes the current record of the person table ATable into AKnot: "ID", "Name", then each value the record
// has ("BlackList", "Phone", "Email", "Birthday", "Age", the two addresses, "PersonalDataAgreement", the
// document, "Nationality", "SNILS"); with AWithGuardian a client's guardian as the sub-knot "Guardian"; an
// organisation's "IsCompany" and company details; "Marks"; "Info1" ... "Info24"; and, when ANeedValues asks
// for "Children", a client's wards under "Children". The table's current record is kept.
void FillCurrentPerson(TNuvraTable& ATable, const TNeedValues& ANeedValues, bool AWithGuardian, TKnot& AKnot);

}  // namespace nuvra
