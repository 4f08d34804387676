#pragma once
// The user session: who the browser user is to the database and what the user may do, table by table and,
// through the restrictions of each access item, record by record.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "cuDateTime.h"
#include "cuID.h"
#include "unAccessItemAddits.h"

namespace nuvra {

// What the session takes from a record of the users table (read by the users table, which knows its fields).
struct TUserRecord {
  TID User;
  TID Employee;
  TID Partner;
  bool SendChangesOnExit = false;
  std::string ReadItems;   // access item names, one per line
  std::string WriteItems;  // the same
  std::string Addits;      // the restrictions' knot text
  // The marks of the user's employee record; nothing when the user has an employee that is not found.
  std::optional<TIDs> EmployeeMarks;
};

// One per process, owned by the worker object; while it exists UserSession() returns it.
class TUserSession {
 public:
  // The access item that grants every right.
  static constexpr std::string_view cAdminAccessItem = "Root.Admin";

  TUserSession();
  ~TUserSession();
  TUserSession(const TUserSession&) = delete;
  TUserSession& operator=(const TUserSession&) = delete;

  // Nobody: no user, employee or partner, no rights, god mode off, user actions logged.
  void Clear();
  // Makes the session that of an anonymous visitor of the web site: Clear, then every right ("Root.Admin"
  // read and write).
  void InitAsWebUser();
  bool IsWebUser() const { return FIsWebUser; }
  // Makes the session that of the user ARecord (nullptr: no current users record, so nobody with no
  // rights), with the god-mode flags given; AUsersCount is the users table's record count, for the log.
  // The write restrictions of an item take owner-only, an unset creation window and the execution period
  // from its read restrictions.
  void InitByUserRecord(const TUserRecord* ARecord, int AUsersCount, bool AGodMode, bool AGodModeUseUserRights);

  const TID& User() const { return FUser; }

  const TID& UserEmployee() const { return FUserEmployee; }
  const TID& UserPartner() const { return FUserPartner; }
  // Full-rights mode: rights checks are bypassed (unless GodModeUseUserRights) and user actions are not
  // written to the user-action log.
  bool GodMode() const { return FGodMode; }
  bool GodModeUseUserRights() const { return FGodModeUseUserRights; }
  void SetGodMode(bool AGodMode, bool AGodModeUseUserRights = false);
  // Whether user actions are written to the user-action log; true after every Clear.
  bool LogUserActions() const { return FLogUserActions; }
  void SetLogUserActions(bool AValue) { FLogUserActions = AValue; }

  // Table-level rights on an access item: god mode without user rights, the admin right of that direction,
  // or the item among the user's items.
  bool HasReadAccess(std::string_view AItemName) const;
  bool HasWriteAccess(std::string_view AItemName) const;
  // The restrictions of an item; an item without any gets an empty entry, stored under its name.
  TAccessItemAddits& GetReadAccessItemAddits(std::string_view AItemName);
  TAccessItemAddits& GetWriteAccessItemAddits(std::string_view AItemName);
  // True when both are empty; otherwise the employee's marks hold AAccessWithMark (when given) and lack
  // AAccessWithoutMark (when given); false without an employee.
  bool HasAccessByMarks(const TID& AAccessWithMark, const TID& AAccessWithoutMark) const;
  // The session's employee equals AUserEmployee; without an employee its partner equals AUserPartner;
  // without either, false.
  bool IsUser(const TID& AUserEmployee, const TID& AUserPartner) const;
  // Write access to the access item "Users".
  bool IsAdmin() const { return HasWriteAccess("Users"); }
  bool SendChangesOnExit() const { return FSendChangesOnExit; }
  const TIDs& EmployeeMarks() const { return FEmployeeMarks; }
  TDateTime LoginDateTime() const { return FLoginDateTime; }

 private:
  using TAdditsByItem = std::map<std::string, std::unique_ptr<TAccessItemAddits>, std::less<>>;

  static TAccessItemAddits& AdditsOf(TAdditsByItem& AAddits, std::string_view AItemName);
  void LoadAddits(std::string_view AKnotText);
  void LogInitialisation() const;

  bool FIsWebUser = false;
  TID FUser;
  TID FUserEmployee;
  TID FUserPartner;
  bool FGodMode = false;
  bool FGodModeUseUserRights = false;
  bool FLogUserActions = true;
  bool FHasAdminReadRights = false;
  bool FHasAdminWriteRights = false;
  std::set<std::string, std::less<>> FReadItems;
  std::set<std::string, std::less<>> FWriteItems;
  TAdditsByItem FReadAddits;  // owns its entries
  TAdditsByItem FWriteAddits;
  bool FSendChangesOnExit = false;
  TIDs FEmployeeMarks;
  TDateTime FLoginDateTime = 0;
};

// The process's user session, or nullptr before the worker created it / after it freed it.
TUserSession* UserSession();

}  // namespace nuvra
