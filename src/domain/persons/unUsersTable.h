#pragma once
// TUsersTable ("Users"): the accounts that log in: login, password, the access items they may read and
// change, and the record-level restrictions of each item; the user session is made from one of its records.

#include <string>
#include <string_view>

#include "cuID.h"
#include "unPersonRolesTable.h"

namespace nuvra {

class TNuvraBooleanField;
class TNuvraIntegerField;
class TNuvraStringField;
class TNuvraTableDescriptors;
class TUserSession;
struct TUserRecord;

// The users table. Its changes are not written to the user-action log.
class TUsersTable : public TCustomPersonRolesTable {
 public:
  TUsersTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
              TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TUsersTable"; }
  std::string RoleCaption() const override { return "Пользователь программы NuvraApartments"; }
  // Users are employees or partners.
  bool IsRoleAccessibleForTable(const TNuvraTable& APersons) const override;

  TNuvraStringField* Login() const { return FLogin; }
  TNuvraStringField* Password() const { return FPassword; }
  TNuvraStringField* ReadItems() const { return FReadItems; }
  TNuvraStringField* WriteItems() const { return FWriteItems; }
  TNuvraStringField* Addits() const { return FAddits; }
  TNuvraBooleanField* SendChangesOnExit() const { return FSendChangesOnExit; }
  TNuvraBooleanField* BlockForOtherAdmins() const { return FBlockForOtherAdmins; }

  // Visits the users in table order: ALoginValid when a login equals ALogin exactly; APasswordValid and
  // AUser when that user's password also matches APassword (their stored forms are equal), which ends the
  // visit. True when both hold.
  bool FindUser(std::string_view ALogin, std::string_view APassword, bool& ALoginValid, bool& APasswordValid,
                TID& AUser);
  // Makes current the user whose employee (ABrowserUserType "E") or partner ("P") is APerson; false for any
  // other type, an empty person or no such user.
  bool LocateUserOfPerson(std::string_view ABrowserUserType, const TID& APerson);
  // Makes ASession that of the current user (nobody, with no rights, when there is no current record); the
  // employee's marks come from the employees table.
  void InitSessionByCurrentUser(TUserSession& ASession, bool AGodMode, bool AGodModeUseUserRights);

  // FillNames keeps each user's partner with its name, or its employee when it has no partner.
  TID CurrentNamedID() override;
  // The ordinary check, then: a protected account ("BlockForOtherAdmins") may be changed or deleted only by
  // its own user, or in god mode.
  bool CurrentCheckWriteAccess(bool ARaiseException) override;

 private:
  TUserRecord CurrentUserRecord();

  TNuvraStringField* FLogin;
  TNuvraStringField* FPassword;
  TNuvraStringField* FReadItems;
  TNuvraStringField* FWriteItems;
  TNuvraStringField* FAddits;
  TNuvraBooleanField* FSendChangesOnExit;
  TNuvraBooleanField* FBlockForOtherAdmins;
  TNuvraBooleanField* FCashboxExamOnEnter;
  TNuvraBooleanField* FCashboxExamOnExit;
  TNuvraIntegerField* FSessionLimitMinutes;
};

// Makes ASession that of the browser user of a session string: an employee ("E") or partner ("P") takes the
// rights of its users record and has none when that record is missing; every other user is a web user.
void InitSessionOfBrowserUser(TUserSession& ASession, std::string_view ABrowserUserType, const TID& APerson);

// Installs the creation of TUsersTable into its class of ARegistry.
void InstallUsersTableClass(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
