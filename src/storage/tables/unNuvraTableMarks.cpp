/*
 * Defines the table of marks that another table's records carry. Each mark record holds a kind
 * (manual or automatic), display style fields, a priority, a flag for new records, a condition
 * formula and two write-access lists. The owner table reads back through it the names of a
 * record's marks, the style they combine to, the marks to give a new record, and the automatic
 * marks whose formula holds for its current record. A cached "any automatic mark" flag is reset on
 * each data change, which also resets the owner's calculated mark names.
 */
#include "unNuvraTableMarks.h"

#include "cuLocalization.h"
#include "cuLog.h"
#include "unFormulaInterface.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraTableGuards.h"

namespace nuvra {

namespace {
constexpr TLocalizedText cMarksDescription = {
    "Use this table to mark the records in the base table, set them to different colors, and use a marks "
    "filter.",
    "С помощью этой таблицы можно помечать записи основной таблицы, задать им разные цвета, а также "
    "использовать фильтр по меткам."};
constexpr TLocalizedText cKindCaption = {"Set mode", "Способ назначения"};
constexpr TLocalizedText cKindManualCaption = {"Manual", "Ручной"};
constexpr TLocalizedText cKindAutomaticCaption = {"Automatic", "Автоматический"};
constexpr TLocalizedText cColorCaption = {"Color", "Цвет"};
constexpr TLocalizedText cBoldCaption = {"Bold", "Полужирный"};
constexpr TLocalizedText cItalicCaption = {"Italic", "Курсив"};
constexpr TLocalizedText cPriorityCaption = {"Priority", "Приоритет"};
constexpr TLocalizedText cPriorityDescription = {
    "Enter a number. If multiple marks are assigned to a record, the display style will be determined by the "
    "mark whose priority is greater.",
    "Укажите число. Если для записи назначено несколько меток, то стиль отображения будет определяться по той "
    "метке, чей приоритет больше."};
constexpr TLocalizedText cEnabledCaption = {"Enable for new records", "Включать для создаваемых записей"};
constexpr TLocalizedText cEnabledDescription = {
    "When adding new records to the main table, automatically enable this mark for them.",
    "При добавлении новых записей в основную таблицу автоматически включать у них эту метку."};
constexpr TLocalizedText cFormulaCaption = {"Formula", "Формула"};
// The formula's description exists in one language only.
constexpr std::string_view cFormulaDescription =
    "Метка будет включаться автоматически, если результат формулы - ИСТИНА.";
constexpr TLocalizedText cWithMarkCaption = {"To change a record, this mark must be enabled",
                                             "Для изменения обязательно наличие метки"};
constexpr TLocalizedText cWithoutMarkCaption = {"To change a record, this mark must be disabled",
                                                "Для изменения обязательно отсутствие метки"};
constexpr TLocalizedText cWithMarkDescription = {
    "Enabling or disabling the mark is only available for users who have specified mark.",
    "Включение или отключение метки доступно только для сотрудников, имеющих указанную метку."};
constexpr TLocalizedText cWithoutMarkDescription = {
    "Enabling or disabling the mark is only available for users who have not specified mark.",
    "Включение или отключение метки доступно только для сотрудников, не имеющих указанной метки."};
constexpr int cMarksImageIndex = 170;
}  // namespace

// The owner's marks table has no database and the independent char name; its name is the owner's
// name plus "Marks". Only this constructor sets the owner.
TMarksTable::TMarksTable(TNuvraTable& AOwnerTable)
    : TMarksTable(nullptr, cIndependentCharName, AOwnerTable.TableName() + "Marks", {}) {
  FOwnerTable = &AOwnerTable;
}

TMarksTable::TMarksTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                         TNuvraTableOptions AOptions)
    : TNuvraTableWithNamedPeriodRecords(ADataBase, ACharName, ATableName, AOptions), FOwnerTable(nullptr) {
  SetImageIndex(cMarksImageIndex);
  SetTableDescription(GetLocalizedText(cMarksDescription));
  FKind = AddEnumField(this, "Kind", GetLocalizedText(cKindCaption));
  FKind->Enum().Add(cKindManual, -1, GetLocalizedText(cKindManualCaption));
  FKind->Enum().Add(cKindAutomatic, -1, GetLocalizedText(cKindAutomaticCaption));
  FColor = AddColorField(this, "Color", GetLocalizedText(cColorCaption));
  FColor->SetNewRecordDefaultValue(TVariant(cMarkNoColor));
  FBold = AddBooleanField(this, "Bold", GetLocalizedText(cBoldCaption));
  FItalic = AddBooleanField(this, "Italic", GetLocalizedText(cItalicCaption));
  FPriority = AddIntegerField(this, "Priority", GetLocalizedText(cPriorityCaption));
  FPriority->SetDescription(GetLocalizedText(cPriorityDescription));
  FEnabledForNewRecords = AddBooleanField(this, "EnabledForNewRecords", GetLocalizedText(cEnabledCaption));
  FEnabledForNewRecords->SetDescription(GetLocalizedText(cEnabledDescription));
  FFormula = AddFormulaField(this, "Formula", GetLocalizedText(cFormulaCaption));
  FFormula->SetDescription(cFormulaDescription);
  FWriteAccessWithMark = AddRefsField(this, "WriteAccessWithMark", GetLocalizedText(cWithMarkCaption));
  FWriteAccessWithMark->SetDescription(GetLocalizedText(cWithMarkDescription));
  FWriteAccessWithoutMark = AddRefsField(this, "WriteAccessWithoutMark", GetLocalizedText(cWithoutMarkCaption));
  FWriteAccessWithoutMark->SetDescription(GetLocalizedText(cWithoutMarkDescription));
  KeepNotesLast();
  // The marks live as long as their owner: referenced for good.
  IncRefCount();
}

void TMarksTable::UserDefined() {
  // Marks take the owner's user access item name before the base setup runs.
  if (FOwnerTable != nullptr) SetTableUserAccessItemName(FOwnerTable->TableUserAccessItemName());
  TNuvraTableWithNamedPeriodRecords::UserDefined();
}

void TMarksTable::DataChanged() {
  // Resetting the cache makes the next HasAutomaticMarks walk the records again.
  FHasAutomaticMarks.reset();
  // The owner's mark names are calculated from these records.
  TNuvraField* names = FOwnerTable != nullptr ? FOwnerTable->FindField("MRN") : nullptr;
  // Only an owner that has the "MRN" mark-names field has values to reset.
  if (names != nullptr) names->ResetAllValuesCalculated();
  TNuvraTableWithNamedPeriodRecords::DataChanged();
}

bool TMarksTable::AnyMarkOfKind(int AKind, TDateTime AActualOnDate) {
  bool found = false;
  ForEachRead([&](bool& ABreak) {
    const TDateTime actualTo = ActualTo()->Value();
    // A mark counts when it has the kind and has not ended before the date; a zero date or a zero
    // end counts it. The start bound is not checked. The walk stops at the first match.
    found = FKind->Value() == AKind && (AActualOnDate == 0 || actualTo == 0 || actualTo >= AActualOnDate);
    ABreak = found;
  });
  return found;
}

bool TMarksTable::HasAutomaticMarks() {
  // The flag is computed once per data change, with a zero date, so ended automatic marks count
  // too.
  if (!FHasAutomaticMarks) FHasAutomaticMarks = AnyMarkOfKind(cKindAutomatic, 0);
  return *FHasAutomaticMarks;
}

bool TMarksTable::HasManualMarks(TDateTime AActualOnDate) { return AnyMarkOfKind(cKindManual, AActualOnDate); }

// For color, bold and italic separately, the mark with the highest priority among those actual
// today that set the attribute decides it. With red at priority 1 and blue at 5, the color is
// blue. On equal priority the earlier mark in AMarks is kept.
TMarksStyle TMarksTable::GetMarksStyle(const TIDs& AMarks) {
  TMarksStyle style;
  std::int64_t colorPriority = 0;
  std::int64_t boldPriority = 0;
  std::int64_t italicPriority = 0;
  const TDateTime today = Date();
  ForEachRead(AMarks, [&](bool&) {
    // Marks that have ended, or have not yet started, today are ignored.
    if (!CurrentIsActualOnDate(today)) return;
    const std::int64_t priority = FPriority->Value();
    const std::int32_t color = FColor->ValueColor();
    // The first mark with a color takes it whatever its priority, even a negative one. Later marks
    // replace it only with a strictly greater priority.
    if (color != cMarkNoColor && (!style.HasColor || priority > colorPriority)) {
      style.Color = color;
      style.HasColor = true;
      colorPriority = priority;
    }
    if (FBold->Value() && (!style.HasBold || priority > boldPriority)) {
      style.Bold = true;
      style.HasBold = true;
      boldPriority = priority;
    }
    if (FItalic->Value() && (!style.HasItalic || priority > italicPriority)) {
      style.Italic = true;
      style.HasItalic = true;
      italicPriority = priority;
    }
  });
  return style;
}

// With a nonzero date only marks actual on it are offered; with zero, all are.
TIDs TMarksTable::MarksEnabledForNewRecords(TDateTime ADate) {
  TIDs marks;
  ForEachRead(
      [&](bool&) {
        if (FEnabledForNewRecords->Value()) marks.push_back(Cur());
      },
      ADate);
  return marks;
}

// Evaluates this mark's formula against the owner's current record. It yields false without an
// owner, when compiling throws, when the formula reports an error, or when evaluation throws; only
// the last case is logged.
bool TMarksTable::CheckCurrentAutomaticMarkForCurrent() {
  if (FOwnerTable == nullptr) return false;
  std::unique_ptr<TFieldFormula> formula;
  try {
    formula = CompileFieldFormula(FFormula->Value(), *FOwnerTable, FFormula);
  } catch (const std::exception&) {
    return false;
  }
  if (!formula->GetError().empty()) return false;
  try {
    return formula->EvaluateCondition();
  } catch (const std::exception& E) {
    WriteError("CheckCurrentAutomaticMarkForCurrent", E);
    return false;
  }
}

TIDs TMarksTable::WithAutomaticMarksForCurrent(const TIDs& AMarks) {
  // Manual marks in the list are kept. Each automatic mark, ended ones included, is added or
  // removed by its formula, with no duplicates: [M1, A2], with A2 false and A3 true, yields M1 and
  // A3.
  TIDs marks = AMarks;
  if (!HasAutomaticMarks()) return marks;
  ForEachRead([&](bool&) {
    if (FKind->Value() != cKindAutomatic) return;
    if (CheckCurrentAutomaticMarkForCurrent()) {
      AddIDUnique(marks, Cur());
    } else {
      RemoveID(marks, Cur());
    }
  });
  return marks;
}

std::string TMarksTable::NamesOf(const TIDs& AMarks) {
  std::string names;
  // Names are joined with ", " in list order. Identifiers that are not found are skipped, since no
  // unlocated callback is given.
  ForEachRead(AMarks, [&](bool&) { names += (names.empty() ? "" : ", ") + Name()->Value(); });
  return names;
}

}  // namespace nuvra
