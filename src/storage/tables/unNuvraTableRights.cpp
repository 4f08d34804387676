// TNuvraTable: the user's rights on records. The table takes its table-level rights and record-level
// restrictions from the user session (UserDefined) and checks them itself before a record is changed or
// deleted, and wherever a caller hands a record out (CurrentCheckReadAccess).

#include "cuException.h"
#include "unDateTimeGroup.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraTable.h"
#include "unTableVarLookupField.h"
#include "unUserSession.h"

namespace nuvra {

void TNuvraTable::UserDefined() {
  TUserSession* session = UserSession();
  if (IsIndependent() || session == nullptr) return;
  FUserHasReadAccess = session->HasReadAccess(FTableUserAccessItemName);
  FUserHasWriteAccess = session->HasWriteAccess(FTableUserAccessItemName);
  FUserReadAccessItemAddits = session->GetReadAccessItemAddits(FTableUserAccessItemName);
  FUserWriteAccessItemAddits = session->GetWriteAccessItemAddits(FTableUserAccessItemName);
  // The readable records' names were those of the previous user.
  FNamesAccessed.reset();
}

bool TNuvraTable::UserRightsApply() const { return !IsIndependent() && !IsLoading() && UserSession() != nullptr; }

bool TNuvraTable::Refuse(bool ARaiseException, const std::string& AMessage) {
  if (ARaiseException) throw Exception(AMessage);
  return false;
}

TRecordAccessFacts TNuvraTable::CurrentRecordAccessFacts() {
  TRecordAccessFacts facts;
  if (FMarks != nullptr) facts.Marks = FMarks->Values();
  if (FOwnerEmployee != nullptr && FOwnerPartner != nullptr)
    facts.OwnedByUser = UserSession()->IsUser(FOwnerEmployee->ID()->Value(), FOwnerPartner->ID()->Value());
  if (FCreateDateTime != nullptr) facts.CreateDate = FCreateDateTime->ValueLocal();
  return facts;
}

namespace {

// The record checks of one direction on a record showing AFacts, for the session's user today.
TRecordRefusal SessionRefusal(const TAccessItemAddits& AAddits, const TRecordAccessFacts& AFacts) {
  const TUserSession& session = *UserSession();
  return CheckRecordAccess(AAddits, AFacts, session.GodMode() && !session.GodModeUseUserRights(), Date());
}

}  // namespace

bool TNuvraTable::CurrentCheckReadAccess(bool ARaiseException) {
  using enum TAccessDirection;
  if (!UserRightsApply()) return true;
  if (!FUserHasReadAccess) return Refuse(ARaiseException, TableRefusalMessage(adRead, FTableCaption));
  if (FUserReadAccessItemAddits.IsEmpty() || !IsRecordIndex(FCurrentRecordIndex)) return true;
  const TRecordRefusal refusal = SessionRefusal(FUserReadAccessItemAddits, CurrentRecordAccessFacts());
  return refusal == TRecordRefusal::rrNone || Refuse(ARaiseException, RecordRefusalMessage(refusal, adRead));
}

bool TNuvraTable::CurrentCheckWriteAccess(bool ARaiseException) {
  using enum TAccessDirection;
  if (!CheckTableWriteAccess(ARaiseException)) return false;
  if (!UserRightsApply() || FUserWriteAccessItemAddits.IsEmpty() || !IsRecordIndex(FCurrentRecordIndex)) return true;
  const TRecordRefusal refusal = SessionRefusal(FUserWriteAccessItemAddits, CurrentRecordAccessFacts());
  return refusal == TRecordRefusal::rrNone || Refuse(ARaiseException, RecordRefusalMessage(refusal, adWrite));
}

bool TNuvraTable::CheckTableWriteAccess(bool ARaiseException) {
  if (!UserRightsApply() || FUserHasWriteAccess) return true;
  return Refuse(ARaiseException, TableRefusalMessage(TAccessDirection::adWrite, FTableCaption));
}

}  // namespace nuvra
