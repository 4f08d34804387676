/*
 * Holds the signed-in user's identity and rights for the process and answers access questions.
 * InitByUserRecord and InitAsWebUser first clear every field. InitByUserRecord then fills the item
 * sets from the record's line lists and the per-item read and write restrictions from its Addits
 * knot text. The newest session is registered for UserSession(). HasReadAccess and HasWriteAccess
 * combine god mode, the admin item and the item sets.
 */
#include "unUserSession.h"

#include <algorithm>

#include "cuKnot.h"
#include "cuLog.h"

namespace nuvra {

namespace {
TUserSession* GUserSession = nullptr;

// The non-empty lines of AText (lines end with CR LF, LF or CR).
std::set<std::string, std::less<>> LinesOf(std::string_view AText) {
  std::set<std::string, std::less<>> lines;
  std::size_t start = 0;
  while (start < AText.size()) {
    const std::size_t end = std::min(AText.find_first_of("\r\n", start), AText.size());
    if (end > start) lines.emplace(AText.substr(start, end - start));
    // A CR directly followed by LF counts as one break, and the set drops empty lines and
    // duplicates: "A\r\n\r\nB" gives {"A", "B"}.
    start = end + (AText.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

std::string CommaTextOf(const std::set<std::string, std::less<>>& AItems) {
  return IDsToDelimitedText(TIDs(AItems.begin(), AItems.end()), ',');
}
}  // namespace

TUserSession::TUserSession() { GUserSession = this; }

TUserSession::~TUserSession() {
  if (GUserSession == this) GUserSession = nullptr;
}

void TUserSession::Clear() {
  FIsWebUser = false;
  FUser.clear();
  FUserEmployee.clear();
  FUserPartner.clear();
  FGodMode = false;
  FGodModeUseUserRights = false;
  // Clear leaves action logging on, unlike the other flags.
  FLogUserActions = true;
  FHasAdminReadRights = false;
  FHasAdminWriteRights = false;
  FReadItems.clear();
  FWriteItems.clear();
  FReadAddits.clear();
  FWriteAddits.clear();
  FSendChangesOnExit = false;
  FEmployeeMarks.clear();
  FLoginDateTime = 0;
}

void TUserSession::InitAsWebUser() {
  Clear();
  FIsWebUser = true;
  // A web user gets the admin item in both directions, which gives full read and write access
  // through HasReadAccess and HasWriteAccess.
  FReadItems.emplace(cAdminAccessItem);
  FWriteItems.emplace(cAdminAccessItem);
  FHasAdminReadRights = true;
  FHasAdminWriteRights = true;
  FLoginDateTime = Now();
}

void TUserSession::InitByUserRecord(const TUserRecord* ARecord, int AUsersCount, bool AGodMode,
                                    bool AGodModeUseUserRights) {
  WriteLog("UserSession.InitByCurrentUser.Begin " + std::to_string(AUsersCount));
  Clear();
  // God mode is set after Clear, which would otherwise reset it.
  SetGodMode(AGodMode, AGodModeUseUserRights);
  if (ARecord != nullptr) {
    FUser = ARecord->User;
    FUserEmployee = ARecord->Employee;
    FUserPartner = ARecord->Partner;
    FSendChangesOnExit = ARecord->SendChangesOnExit;
    FReadItems = LinesOf(ARecord->ReadItems);
    FWriteItems = LinesOf(ARecord->WriteItems);
    if (ARecord->EmployeeMarks)
      FEmployeeMarks = *ARecord->EmployeeMarks;
    else if (!FUserEmployee.empty())
      WriteError("UserEmployeeNotFound");
  }
  // Computed even without a record, in which case the empty sets give no admin rights.
  FHasAdminReadRights = FReadItems.contains(cAdminAccessItem);
  FHasAdminWriteRights = FWriteItems.contains(cAdminAccessItem);
  if (ARecord != nullptr) LoadAddits(ARecord->Addits);
  FLoginDateTime = Now();
  LogInitialisation();
}

// One child knot per access item, with the read restrictions in "Read" and the write ones in "Write".
void TUserSession::LoadAddits(std::string_view AKnotText) {
  TKnot addits;
  addits.SetAsText(AKnotText);
  for (TKnot* item = addits.FirstKnot(); item != nullptr; item = item->NextSiblingKnot()) {
    auto read = std::make_unique<TAccessItemAddits>();
    auto write = std::make_unique<TAccessItemAddits>();
    // A missing Read or Write child leaves that entry without restrictions before the write entry
    // takes in the read one.
    if (const TKnot* knot = item->FindKnot("Read")) read->LoadFromKnot(*knot);
    if (const TKnot* knot = item->FindKnot("Write")) write->LoadFromKnot(*knot);
    write->MergeReadIntoWrite(*read);
    FReadAddits[item->Name()] = std::move(read);
    FWriteAddits[item->Name()] = std::move(write);
  }
}

void TUserSession::LogInitialisation() const {
  WriteLog("User " + FUser);
  WriteLog("UserEmployee " + FUserEmployee);
  WriteLog("UserPartner " + FUserPartner);
  WriteLog("EmployeeMarks " + IDsToCommaText(FEmployeeMarks));
  WriteLog("ReadItems " + CommaTextOf(FReadItems));
  WriteLog("WriteItems " + CommaTextOf(FWriteItems));
  WriteLog("UserSession.InitByCurrentUser.End");
}

void TUserSession::SetGodMode(bool AGodMode, bool AGodModeUseUserRights) {
  FGodMode = AGodMode;
  FGodModeUseUserRights = AGodModeUseUserRights;
}

bool TUserSession::HasReadAccess(std::string_view AItemName) const {
  // God mode grants everything unless it is set to use the user's rights; then the admin item and
  // the item set decide, as for anyone else.
  return (FGodMode && !FGodModeUseUserRights) || FHasAdminReadRights || FReadItems.contains(AItemName);
}

bool TUserSession::HasWriteAccess(std::string_view AItemName) const {
  return (FGodMode && !FGodModeUseUserRights) || FHasAdminWriteRights || FWriteItems.contains(AItemName);
}

// Creates an empty entry for an unknown item, so the caller always gets a reference it may change;
// the map owns the entry.
TAccessItemAddits& TUserSession::AdditsOf(TAdditsByItem& AAddits, std::string_view AItemName) {
  auto found = AAddits.find(AItemName);
  if (found == AAddits.end())
    found = AAddits.emplace(std::string(AItemName), std::make_unique<TAccessItemAddits>()).first;
  return *found->second;
}

TAccessItemAddits& TUserSession::GetReadAccessItemAddits(std::string_view AItemName) {
  return AdditsOf(FReadAddits, AItemName);
}

TAccessItemAddits& TUserSession::GetWriteAccessItemAddits(std::string_view AItemName) {
  return AdditsOf(FWriteAddits, AItemName);
}

bool TUserSession::HasAccessByMarks(const TID& AAccessWithMark, const TID& AAccessWithoutMark) const {
  // With no mark required, access is allowed. Otherwise a user without an employee is refused, the
  // employee must carry AAccessWithMark when that is set, and must not carry AAccessWithoutMark
  // when that is set.
  if (AAccessWithMark.empty() && AAccessWithoutMark.empty()) return true;
  if (FUserEmployee.empty()) return false;
  if (!AAccessWithMark.empty() && !ContainsID(FEmployeeMarks, AAccessWithMark)) return false;
  return AAccessWithoutMark.empty() || !ContainsID(FEmployeeMarks, AAccessWithoutMark);
}

bool TUserSession::IsUser(const TID& AUserEmployee, const TID& AUserPartner) const {
  // The employee decides when set, even if a partner is set too; a user with neither matches no
  // one.
  if (!FUserEmployee.empty()) return FUserEmployee == AUserEmployee;
  if (!FUserPartner.empty()) return FUserPartner == AUserPartner;
  return false;
}

TUserSession* UserSession() { return GUserSession; }

}  // namespace nuvra
