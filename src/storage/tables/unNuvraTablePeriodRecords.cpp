/*
 * Builds the fields of period-record tables in their constructors. The base class adds ActualFrom,
 * ActualTo and Notes. The named class then adds Name, moves Notes back to the end, places the
 * marks fields directly after Name and makes Name the default sort. A derived constructor that
 * adds fields calls KeepNotesLast afterwards so that Notes ends up last.
 */
#include "unNuvraTablePeriodRecords.h"

#include "cuLocalization.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"

namespace nuvra {

namespace {
constexpr TLocalizedText cActualFromCaption = {"Actual from", "Актуально с"};
constexpr TLocalizedText cActualFromDescription = {
    "If the value is specified, the record is considered to be up-to-date only from the specified date.",
    "Если значение указано, то запись считается актуальной только с указанной даты."};
constexpr TLocalizedText cActualToCaption = {"Actual to", "Актуально по"};
constexpr TLocalizedText cActualToDescription = {
    "If a value is specified, the record is considered up-to-date only until the specified date.",
    "Если значение указано, то запись считается актуальной только до указанной даты."};
constexpr TLocalizedText cNotesCaption = {"Notes", "Комментарий"};
constexpr TLocalizedText cNotesDescription = {"Here you can specify any information.",
                                              "В комментарии указывается произвольная информация."};
constexpr TLocalizedText cNameCaption = {"Name", "Наименование"};
}  // namespace

TNuvraTableWithPeriodRecords::TNuvraTableWithPeriodRecords(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                                           std::string_view ATableName, TNuvraTableOptions AOptions)
    : TNuvraTable(ADataBase, ACharName, ATableName, AOptions) {
  AddActualFromField(GetLocalizedText(cActualFromCaption), GetLocalizedText(cActualFromDescription));
  AddActualToField(GetLocalizedText(cActualToCaption), GetLocalizedText(cActualToDescription));
  FNotes = AddNotesField(GetLocalizedText(cNotesCaption), GetLocalizedText(cNotesDescription));
}

// Moves Notes to index FieldCount() - 1, so it must run after the class's last field has been
// added.
void TNuvraTableWithPeriodRecords::KeepNotesLast() { MoveField(FNotes, FieldCount() - 1); }

TNuvraTableWithNamedPeriodRecords::TNuvraTableWithNamedPeriodRecords(TTableDataBaseLink* ADataBase,
                                                                     std::string_view ACharName,
                                                                     std::string_view ATableName,
                                                                     TNuvraTableOptions AOptions)
    : TNuvraTableWithPeriodRecords(ADataBase, ACharName, ATableName, AOptions) {
  FName = AddNameField(GetLocalizedText(cNameCaption));
  KeepNotesLast();
  // The marks fields follow the name, in their order.
  TNuvraField* previous = FName;
  // Marks(), the field "MRN" and PrevMarks() are each placed after the one before them; a field
  // the table lacks is skipped and the chain continues from the last one placed.
  for (TNuvraField* field :
       {static_cast<TNuvraField*>(Marks()), FindField("MRN"), static_cast<TNuvraField*>(PrevMarks())}) {
    if (field == nullptr) continue;
    const int after = IndexOfField(previous);
    // If the field is already before the previous field, taking it out shifts that field down by
    // one, so the target is after rather than after + 1. Example: Name at 3 and the field at 1
    // gives target 3; with the field at 7, the target is 4.
    MoveField(field, IndexOfField(field) < after ? after : after + 1);
    previous = field;
  }
  SetSortFieldsByDefault({FName});
}

}  // namespace nuvra
