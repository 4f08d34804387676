// TNuvraTable: the marks of its records (ntoUseMarksTable, ntoUsePrevMarks) — the marks table the factory of
// its database gives it, and the fields "MR", "MRN" and "PMRN" that refer to that table.

#include "cuLocalization.h"
#include "unInMemoryMarksTables.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraTable.h"
#include "unNuvraTableMarks.h"

namespace nuvra {

namespace {
constexpr TLocalizedText cMarksCaption = {"Marks", "Метки"};
constexpr TLocalizedText cPrevMarksCaption = {"Prevoius marks", "Предыдущие метки"};
}  // namespace

void TNuvraTable::CreateMarksFields() {
  using enum TNuvraFieldOption;
  if (HasOption(TNuvraTableOption::ntoUseMarksTable)) {
    FMarksTable = &MarksTableFactory().MarksTableOf(*this);
    FMarks = AddRefsField(this, "MR", GetLocalizedText(cMarksCaption), FMarksTable);
    FMarks->SetMacro("MARKS");
    TNuvraStringField* names = AddStringField(this, "MRN", GetLocalizedText(cMarksCaption), {foNoStore, foReadOnly});
    names->InitCalcByEvent({FMarks}, [this](TNuvraField& AField) {
      static_cast<TNuvraStringField&>(AField).SetValue(FMarksTable->NamesOf(FMarks->Values()));
    });
  }
  if (HasOption(TNuvraTableOption::ntoUsePrevMarks)) {
    FPrevMarks = AddRefsField(this, "PMRN", GetLocalizedText(cPrevMarksCaption), FMarksTable);
    FPrevMarks->SetMacro("MARKS.PREV");
  }
}

TMarksTableFactory& TNuvraTable::MarksTableFactory() {
  if (TMarksTableFactory* supplied = FDataBase != nullptr ? FDataBase->MarksTables() : nullptr) return *supplied;
  FOwnMarksTables = std::make_unique<TInMemoryMarksTables>();
  return *FOwnMarksTables;
}

}  // namespace nuvra
