#pragma once
// TLogTable: the user-action log ("Log"): one record per logged user action.

#include <string>
#include <string_view>

#include "cuID.h"
#include "unNuvraTable.h"

namespace nuvra {

class TNuvraBooleanField;
class TNuvraEnumField;
class TNuvraRefField;
class TNuvraStringField;
class TNuvraTableDescriptors;
class TNuvraTableNameField;
class TNuvraTransaction;

inline constexpr std::string_view cLogTableName = "Log";
inline constexpr std::string_view cLogTableCharName = "L";

// One user action as the log keeps it.
struct TUserActionEntry {
  int Action = 0;              // 1 login, 2 add, 5 edit, 8 delete, 9 action cancelled, 10 logout
  std::string TableName = {};  // empty: no table
  TID Target = {};             // the record acted on
  std::string Details = {};    // a deleted record's display name, or the changed fields
  TID OwnerEmployee = {};      // the session's employee and partner
  TID OwnerPartner = {};
  std::string MachineID = {};
};

// The "Log" table. Its changes are transactions of low priority and are not themselves logged; it declares
// its create date and time (with seconds) and its owner employee and partner with the standard field names.
class TLogTable : public TNuvraTable {
 public:
  // The longest details text kept, in characters.
  static constexpr std::size_t cMaxDetailsLength = 1024;

  TLogTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
            TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TLogTable"; }
  // The log is written on behalf of every user, whatever the user may do: it keeps full rights.
  void UserDefined() override {}
  int MaxRecordsPerFile() const override { return 12000; }

  TNuvraEnumField* ActionCode() const { return FActionCode; }
  TNuvraBooleanField* Cancelled() const { return FCancelled; }
  TNuvraTableNameField* LoggedTableName() const { return FTableName; }
  // The caption of the table named by LoggedTableName (calculated).
  TNuvraStringField* TableDisplayName() const { return FTableDisplayName; }
  TNuvraStringField* MachineID() const { return FMachineID; }
  TNuvraRefField* Target() const { return FTarget; }
  TNuvraStringField* DeletedRecordDisplayName() const { return FDeletedRecordDisplayName; }

  // Appends a record of AEntry and posts it (its create moment is now).
  void AppendUserAction(const TUserActionEntry& AEntry);
  // Writes the "Log.Add" action of a new record of AEntry, created now, into ATransaction without touching
  // the table's records, so the log grows without the table being loaded.
  void WriteUserActionAdd(TNuvraTransaction& ATransaction, const TUserActionEntry& AEntry) const;

 private:
  // The caption of the table ATableName of this table's database; empty when there is none.
  std::string CaptionOfTable(const std::string& ATableName) const;

  TNuvraEnumField* FActionCode;
  TNuvraBooleanField* FCancelled;
  TNuvraTableNameField* FTableName;
  TNuvraStringField* FTableDisplayName;
  TNuvraStringField* FMachineID;
  TNuvraRefField* FTarget;
  TNuvraStringField* FDeletedRecordDisplayName;
};

// Installs the creation of TLogTable into its class of ARegistry.
void InstallLogTableClass(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
