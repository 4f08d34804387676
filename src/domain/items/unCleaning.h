#pragma once
// TCleaningTable ("Cleaning"): the cleaning schedule, one record per cleaning of a location or zone on a
// date, with its cleaner and whether it is done; the events of a new and of a finished cleaning.

#include <string>
#include <string_view>

#include "unNuvraTable.h"

namespace nuvra {

class TNuvraBooleanField;
class TNuvraDateField;
class TNuvraDateTimeFields;
class TNuvraEnumField;
class TNuvraTableDescriptors;
class TNuvraTableVarLookupField;

// The schedule: ordered by date, location name and type name, written with low transaction priority.
// Raises event 590 when a new cleaning is posted and 592 when a cleaning is posted done that was not done
// when its editing began (not while loading or importing).
class TCleaningTable : public TNuvraTable {
 public:
  TCleaningTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                 TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TCleaningTable"; }

  TNuvraDateField* Date() const { return FDate; }
  TNuvraTableVarLookupField* CleaningZone() const { return FCleaningZone; }
  TNuvraTableVarLookupField* Location() const { return FLocation; }
  TNuvraTableVarLookupField* CleaningType() const { return FCleaningType; }
  TNuvraTableVarLookupField* Cleaner() const { return FCleaner; }
  TNuvraBooleanField* Ready() const { return FReady; }
  TNuvraBooleanField* PrevReady() const { return FPrevReady; }
  // "SetDate" and "SetTime": when the cleaning was assigned.
  TNuvraDateTimeFields* SetDateTime() const { return FSetDateTime; }

  // Checks that the user may change every record of ACleaning (raising the refusal otherwise), then marks
  // each of them that is not done yet as done by ACleaner; records already done stay as they are.
  void FinishCleaning(const TIDs& ACleaning, const TID& ACleaner);

  // "<type> <date> в <location, or else zone>".
  std::string CurrentDisplayName() override;

 protected:
  // Remembers whether the record was done when its editing began.
  void AfterEdit() override;
  void AfterPost(int AInsertingIndex, int AEditingIndex) override;

 private:
  bool RaisesEvents() const { return !IsLoading() && !IsImporting(); }

  TNuvraDateField* FDate;
  TNuvraEnumField* FKind;
  TNuvraTableVarLookupField* FCleaningZone;
  TNuvraTableVarLookupField* FLocation;
  TNuvraTableVarLookupField* FCleaningType;
  TNuvraTableVarLookupField* FCleaner;
  TNuvraBooleanField* FReady;
  TNuvraBooleanField* FPrevReady;
  TNuvraDateTimeFields* FSetDateTime = nullptr;
};

// Installs the creation of the schedule into its class of ARegistry.
void InstallCleaningTableClass(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
