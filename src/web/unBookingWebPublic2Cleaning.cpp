// TNuvraBookingWebPublic2: the cleaning schedule of the housekeeping page ("GetCleaning", "FinishCleaning").

#include <string>

#include "cuDatePeriod.h"
#include "cuKnot.h"
#include "cuLog.h"
#include "unCleaning.h"
#include "unDateTimeGroup.h"
#include "unDomainTableVars.h"
#include "unLookupKnots.h"
#include "unNuvraBookingWebPublic2.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraTableGuards.h"
#include "unTableVarLookupField.h"
#include "unWebParams.h"

namespace nuvra {

namespace {

TCleaningTable& Cleaning() { return dynamic_cast<TCleaningTable&>(*CleaningTable); }
// The schedule and the tables whose names a cleaning shows (the maids' names are those of employees and
// partners).
TNuvraTableReferences CleaningTables() {
  return TNuvraTableReferences{CleaningTable,  CleaningZonesTable, RoomsTable,   CleaningTypesTable,
                               CleanersTable, PersonsTable,       PartnersTable};
}

// Raises the table model's not-found error unless AID is a record of ATable (which the caller references).
void CheckRecordExists(TNuvraTable& ATable, const TID& AID) {
  const TNuvraTableReadGuard read(ATable);
  ATable.Locate(AID, {TNuvraTableLocateOption::ntloRaiseException});
}

}  // namespace

void TNuvraBookingWebPublic2::GetCleaning(TKnot& AKnot) {
  WriteLog("GetCleaning.Begin");
  CheckTableActive(*CleaningTable);
  const bool skipReady = WebStrToBool(ParamByName("skipready"));
  const TDatePeriod period{WebStrToDate(ParamByName("date_from")), WebStrToDate(ParamByName("date_to"))};
  const TID cleaner = ParamByName("cleaner");
  TCleaningTable& cleaning = Cleaning();
  const TNuvraTableReferences references = CleaningTables();
  cleaning.ForEachRead([&](bool&) {
    if (!cleaning.CurrentCheckReadAccess(false)) return;
    if (!cleaner.empty() && cleaning.Cleaner()->ID()->Value() != cleaner) return;
    if (skipReady && cleaning.Ready()->Value()) return;
    if (!period.Contains(cleaning.Date()->Value())) return;
    WriteCleaning(*AKnot.AddKnot("Item"));
  });
  WriteLog("GetCleaning.End");
}

// An unknown cleaning, or an unknown maid named, is refused before anything changes: finishing nothing is
// never reported as done.
void TNuvraBookingWebPublic2::FinishCleaning(TKnot&) {
  CheckTableActive(*CleaningTable);
  const TID record = ParamByName("cleaning");
  const TID cleaner = ParamByName("cleaner");
  const TNuvraTableReferences references = CleaningTables();
  if (!record.empty()) CheckRecordExists(*CleaningTable, record);
  if (!cleaner.empty()) CheckRecordExists(*CleanersTable, cleaner);
  Cleaning().FinishCleaning(record.empty() ? TIDs() : TIDs{record}, cleaner);
}

void TNuvraBookingWebPublic2::WriteCleaning(TKnot& AKnot) {
  TCleaningTable& cleaning = Cleaning();
  AKnot.WriteStr("ID", cleaning.Cur());
  AKnot.WriteDate("Date", cleaning.Date()->Value());
  WriteLookupWhenSet(AKnot, *cleaning.CleaningZone(), "Zone", "ZoneName");
  WriteLookupWhenSet(AKnot, *cleaning.Location(), "Item", "ItemName");
  WriteLookupWhenSet(AKnot, *cleaning.CleaningType(), "Type", "TypeName");
  // The maid's name is calculated from the person, which a lookup of another table does not show.
  const TID cleaner = cleaning.Cleaner()->ID()->Value();
  AKnot.WriteStr("Cleaner", cleaner);
  AKnot.WriteStr("CleanerName", cleaner.empty() ? std::string() : CleanersTable->DisplayNameByID(cleaner));
  if (cleaning.Ready()->Value()) AKnot.WriteBool("Ready", true);
  TNuvraDateTimeFields& assigned = *cleaning.SetDateTime();
  if (!assigned.Date()->IsNull()) AKnot.WriteDate("SetDate", assigned.Date()->Value());
  if (!assigned.Time()->IsNull()) AKnot.WriteTime("SetTime", assigned.Time()->Value(), false);
}

}  // namespace nuvra
