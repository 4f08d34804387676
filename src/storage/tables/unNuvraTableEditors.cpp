// TNuvraTable: the editors standard fields and their update when an edited record is posted.

#include "unNuvraFieldFactories.h"
#include "unNuvraTable.h"
#include "unTableVars.h"
#include "unUserSession.h"

namespace nuvra {

// Adds a stored, read-only list of editors and an unstored, read-only last editor, and returns the
// editors field.
TNuvraRefsField* TNuvraTable::AddEditorsField(std::string_view ACaption, std::string_view ALastEditorCaption) {
  using enum TNuvraFieldOption;
  FEditors = AddRefsField(this, "Editors", ACaption, PersonsTable, {foReadOnly});
  FEditors->SetMacro("EDITORS");
  FLastEditor = AddRefField(this, "LastEditor", ALastEditorCaption, PersonsTable, {foNoStore, foReadOnly});
  FLastEditor->SetMacro("LASTEDITOR");
  // The last editor is recalculated from the editors list and takes its final element. When the
  // list is empty, the value is left as it is.
  FLastEditor->InitCalcByEvent({FEditors}, [this](TNuvraField& AField) {
    const TIDs editors = FEditors->Values();
    if (!editors.empty()) static_cast<TNuvraRefField&>(AField).SetValue(editors.back());
  });
  return FEditors;
}

// With no session, or in god mode, this returns an empty identifier, so such edits add no editor.
TID TNuvraTable::CurrentUserEmployee() const {
  const TUserSession* session = UserSession();
  return session != nullptr && !session->GodMode() ? session->UserEmployee() : TID();
}

void TNuvraTable::UpdateEditorsBeforePost(int AEditingIndex) {
  if (AEditingIndex < 0 || FEditors == nullptr || IsLoading() || IsDuplicating() || IsImporting() ||
      FEditorsLockCount > 0)
    return;
  const TID employee = CurrentUserEmployee();
  if (employee.empty()) return;
  TIDs editors = FEditors->Values();
  // Consecutive edits by one employee add a single entry. Editors [A, B] edited by B stay [A, B];
  // edited by A, they become [A, B, A].
  if (!editors.empty() && editors.back() == employee) return;
  editors.push_back(employee);
  FEditors->SetValues(editors);
}

}  // namespace nuvra
