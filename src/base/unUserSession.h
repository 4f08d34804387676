#pragma once
// The user session: who the browser user is to the database and what the user may do.

#include <set>
#include <string>
#include <string_view>

#include "cuID.h"

namespace nuvra {

// One per process, owned by the worker object; while it exists UserSession() returns it. Until the users
// table resolves employees and partners, every browser user is a web user.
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

 private:
  bool FIsWebUser = false;
  TID FUserEmployee;
  TID FUserPartner;
  bool FGodMode = false;
  bool FGodModeUseUserRights = false;
  bool FLogUserActions = true;
  bool FHasAdminReadRights = false;
  bool FHasAdminWriteRights = false;
  std::set<std::string, std::less<>> FReadItems;
  std::set<std::string, std::less<>> FWriteItems;
};

// The process's user session, or nullptr before the worker created it / after it freed it.
TUserSession* UserSession();

}  // namespace nuvra
