#pragma once
// TCustomPersonRolesTable: the base of tables whose records each belong to exactly one person: an employee,
// a client or a partner, named by the one reference that is set.

#include <string>
#include <string_view>

#include "unNuvraTable.h"

namespace nuvra {

class TNuvraRefField;
class TNuvraStringField;

// A record of a role belongs to the employee, the client or the partner its reference names; its Name is
// that person's name. Ownership: the referenced tables belong to the database.
class TCustomPersonRolesTable : public TNuvraTable {
 public:
  // AEmployeeFieldName: the stored name of the employee reference ("PersonID" in "Users", "EmployeeID"
  // elsewhere).
  TCustomPersonRolesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                          TNuvraTableOptions AOptions, std::string_view AEmployeeFieldName);

  TNuvraRefField* EmployeeID() const { return FEmployeeID; }
  TNuvraRefField* ClientID() const { return FClientID; }
  TNuvraRefField* PartnerID() const { return FPartnerID; }
  // The name of the person of the reference that is set, tried in the order employee, client, partner.
  TNuvraStringField* RoleName() const { return FName; }

  // The text that names the role.
  virtual std::string RoleCaption() const = 0;
  // Whether a role of this kind can exist for persons of the table APersons.
  virtual bool IsRoleAccessibleForTable(const TNuvraTable& APersons) const = 0;

 protected:
  // The source, and as the one person the record of the reference that is set (employee, client, partner).
  void FillTriggerParams(TTriggerEventParams& AParams) override;

 private:
  // The first reference of the current record that is set, in the order employee, client, partner; nullptr
  // when none is.
  TNuvraRefField* CurrentPersonReference() const;
  // The persons table AReference points at, as the table variables hold it now: a role table may be created
  // before the persons tables, so the table its reference field was given then may be none.
  TNuvraTable* PersonsTableOf(const TNuvraRefField* AReference) const;
  // The name of the person the current record belongs to; empty when no reference is set or found.
  std::string CurrentPersonName();

  TNuvraRefField* FEmployeeID;
  TNuvraRefField* FClientID;
  TNuvraRefField* FPartnerID;
  TNuvraStringField* FName;
};

}  // namespace nuvra
