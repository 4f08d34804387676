#include "unUserSession.h"

namespace nuvra {

namespace {
TUserSession* GUserSession = nullptr;
}  // namespace

TUserSession::TUserSession() { GUserSession = this; }

TUserSession::~TUserSession() {
  if (GUserSession == this) GUserSession = nullptr;
}

void TUserSession::Clear() {
  FIsWebUser = false;
  FUserEmployee.clear();
  FUserPartner.clear();
  FGodMode = false;
  FGodModeUseUserRights = false;
  FLogUserActions = true;
  FHasAdminReadRights = false;
  FHasAdminWriteRights = false;
  FReadItems.clear();
  FWriteItems.clear();
}

void TUserSession::InitAsWebUser() {
  Clear();
  FIsWebUser = true;
  FReadItems.emplace(cAdminAccessItem);
  FWriteItems.emplace(cAdminAccessItem);
  FHasAdminReadRights = true;
  FHasAdminWriteRights = true;
}

void TUserSession::SetGodMode(bool AGodMode, bool AGodModeUseUserRights) {
  FGodMode = AGodMode;
  FGodModeUseUserRights = AGodModeUseUserRights;
}

bool TUserSession::HasReadAccess(std::string_view AItemName) const {
  return (FGodMode && !FGodModeUseUserRights) || FHasAdminReadRights || FReadItems.contains(AItemName);
}

bool TUserSession::HasWriteAccess(std::string_view AItemName) const {
  return (FGodMode && !FGodModeUseUserRights) || FHasAdminWriteRights || FWriteItems.contains(AItemName);
}

TUserSession* UserSession() { return GUserSession; }

}  // namespace nuvra
