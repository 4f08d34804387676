// TMacros: building the set (levels, fixed, lazy, picture and row macros) and finding macros by name.

#include "unMacros.h"

#include "unMacrosTableRows.h"
#include "unNuvraField.h"
#include "unNuvraTable.h"

namespace nuvra {

namespace {

// Separates the levels of a descriptions path.
constexpr char cPathSeparator = '\1';

// AHead and ATail joined by ASeparator, or the one of them that is not empty.
std::string JoinNonEmpty(std::string AHead, std::string_view ATail, std::string_view ASeparator) {
  // The separator is added only when both sides have text, so joining "" and "Заказ" gives "Заказ"
  // with no leading ": ".
  if (!AHead.empty() && !ATail.empty()) AHead += ASeparator;
  AHead += ATail;
  return AHead;
}

// The picker description of a field macro: the caption and what the option makes of the value.
std::string FieldMacroDescription(const TNuvraField& AField, TMacroOptions AOptions) {
  // Only the first option present shapes the description, checked in this order: amount in words,
  // then hours, then minutes.
  if (AOptions.Contains(TMacroOption::moCurrToText)) return AField.Caption() + " - прописью";
  if (AOptions.Contains(TMacroOption::moTimeHours)) return AField.Caption() + " - часы в формате 00";
  if (AOptions.Contains(TMacroOption::moTimeMinutes)) return AField.Caption() + " - минуты в формате 00";
  return AField.Caption();
}

}  // namespace

TMacros::TMacros(TMacrosTarget ATarget, TMacrosFillMode AFillMode, bool AFieldNamesForMacroRows)
    : FTarget(ATarget), FFillMode(AFillMode), FFieldNamesForMacroRows(AFieldNamesForMacroRows) {}

TMacros::~TMacros() = default;

TMacro& TMacros::NewMacro(std::string_view AName, std::string_view ADescription, std::string_view ADescriptionsPath,
                          TMacroOptions AOptions) {
  std::string name;
  std::string description;
  std::string path;
  // Each open level, outermost first, adds its prefix to the name and its options to the macro's.
  // For example, levels "ORDER_" and "CLIENT_" with AName "NAME" give "ORDER_CLIENT_NAME".
  for (const TLevel& level : FLevels) {
    name += level.Prefix;
    AOptions += level.Options;
    description = JoinNonEmpty(std::move(description), level.Description, ": ");
    path = JoinNonEmpty(std::move(path), level.Description, {&cPathSeparator, 1});
  }
  name += AName;
  // In the definition mode the macro's own description and path are appended to the levels' ones.
  // In any other mode they replace them, so level descriptions appear only when defining.
  if (FFillMode == TMacrosFillMode::mfmDefine) {
    description = JoinNonEmpty(std::move(description), ADescription, ": ");
    path = JoinNonEmpty(std::move(path), ADescriptionsPath, {&cPathSeparator, 1});
  } else {
    description = ADescription;
    path = ADescriptionsPath;
  }
  // FItems owns the macro, and the returned reference stays valid as the vector grows because the
  // unique_ptr keeps the object in place. The macro is not indexed until the next Find.
  return *FItems.emplace_back(
      std::make_unique<TMacro>(*this, std::move(name), std::move(description), std::move(path), AOptions));
}

TMacro* TMacros::Add(std::string_view AName, std::string_view AValue, std::string_view ADescription,
                     TMacroOptions AOptions, std::string_view ADescriptionsPath) {
  TMacro& macro = NewMacro(AName, ADescription, ADescriptionsPath, AOptions);
  // In the definition mode no value is set; only names and descriptions are collected.
  if (FFillMode != TMacrosFillMode::mfmDefine) macro.SetValue(std::string(AValue));
  return &macro;
}

TMacro* TMacros::Add(std::string_view AName, std::int64_t AValue, std::string_view ADescription, TMacroOptions AOptions,
                     std::string_view ADescriptionsPath) {
  // The integer is stored as its decimal text through the text overload.
  return Add(AName, std::to_string(AValue), ADescription, AOptions, ADescriptionsPath);
}

void TMacros::AddCur(TNuvraField& AField, TMacroOptions AOptions) { AddCur(AField.Macro(), AField, AOptions); }

void TMacros::AddCur(std::string_view AName, TNuvraField& AField, TMacroOptions AOptions) {
  TMacro& macro =
      NewMacro(AName, FieldMacroDescription(AField, AOptions), AField.CustomMacroDescriptionsPath(), AOptions);
  // When defining, an empty TID is bound instead of the current record of the field's table.
  macro.SetRecordField(AField, FFillMode == TMacrosFillMode::mfmDefine ? TID() : AField.GetTable()->Cur());
}

TMacro* TMacros::AddCur(std::string_view AName, TNuvraTable& ATable, std::string_view ADescription,
                        TMacroRecordValueProc AProc) {
  return &NewRecordValueMacro(AName, ATable, ADescription, std::move(AProc), {});
}

TMacro& TMacros::NewRecordValueMacro(std::string_view AName, TNuvraTable& ATable, std::string_view ADescription,
                                     TMacroRecordValueProc AProc, TMacroOptions AOptions) {
  TMacro& macro = NewMacro(AName, ADescription, {}, AOptions);
  // This follows the same rule as AddCur: an empty TID in the definition mode, otherwise ATable's
  // current record.
  macro.SetRecordValueProc(ATable, FFillMode == TMacrosFillMode::mfmDefine ? TID() : ATable.Cur(), std::move(AProc));
  return macro;
}

TMacro* TMacros::AddObject(std::string_view AName, std::unique_ptr<TMacroValueObject> AValueObject,
                           std::string_view ADescription, TMacroOptions AOptions) {
  TMacro& macro = NewMacro(AName, ADescription, {}, AOptions);
  macro.SetValueObject(std::move(AValueObject));
  return &macro;
}

TMacro* TMacros::AddRows(std::string_view AMacro, std::unique_ptr<TMacroRows> ARows, std::string_view ADescription,
                         TMacroOptions AOptions) {
  return AddObject(AMacro, std::move(ARows), ADescription, AOptions);
}

TMacro* TMacros::AddPicture(std::string_view AMacro, std::string_view AFileName, std::string_view ADescription,
                            TMacroOptions AOptions) {
  // The macro is added as a plain macro with the file name as its value and then given the picture
  // value object.
  TMacro* macro = Add(AMacro, AFileName, ADescription, AOptions);
  macro->SetValueObject(std::make_unique<TMacroPictureValueObject>());
  return macro;
}

TMacro* TMacros::AddPictureCur(std::string_view AMacro, TNuvraTable& ATable, std::string_view ADescription,
                               TMacroRecordValueProc AProc, TMacroOptions AOptions) {
  TMacro& macro = NewRecordValueMacro(AMacro, ATable, ADescription, std::move(AProc), AOptions);
  macro.SetValueObject(std::make_unique<TMacroPictureValueObject>());
  return &macro;
}

void TMacros::AddTableRows(std::string_view AName, TNuvraTable& ATable, TIDs AIDs, std::string_view ADescription) {
  // In the plain-values mode row macros are not added at all.
  if (FFillMode == TMacrosFillMode::mfmPlainValues) return;
  AddRows(AName, std::make_unique<TTableMacroRows>(ATable, std::move(AIDs)), ADescription);
}

void TMacros::AddTableRowsCur(std::string_view AName, TNuvraTable& ATable, const TID& ARecordsOwner,
                              TMacroRecordsProc AOnGetRecords, std::string_view ADescription) {
  if (FFillMode == TMacrosFillMode::mfmPlainValues) return;
  AddRows(AName, TTableMacroRows::CreateCur(ATable, ARecordsOwner, std::move(AOnGetRecords)), ADescription);
}

void TMacros::BeginLevel(std::string_view APrefix, std::string_view ADescription, TMacroOptions AOptions) {
  FLevels.push_back({std::string(APrefix), std::string(ADescription), AOptions});
}

void TMacros::EndLevel() {
  // An EndLevel with no open level is ignored.
  if (!FLevels.empty()) FLevels.pop_back();
}

void TMacros::Clear() {
  // The index points at macros owned by FItems, so it is emptied, and its count reset, together
  // with them.
  FIndex.clear();
  FIndexedCount = 0;
  FItems.clear();
}

void TMacros::IndexNewMacros() {
  // Only macros added since the last lookup are indexed. emplace keeps an existing entry, so for a
  // repeated name the first macro added is the one found.
  for (; FIndexedCount < FItems.size(); ++FIndexedCount) {
    TMacro* macro = FItems[FIndexedCount].get();
    FIndex.emplace(macro->Name(), macro);
  }
}

TMacro* TMacros::Find(std::string_view AName) {
  IndexNewMacros();
  const auto found = FIndex.find(AName);
  return found != FIndex.end() ? found->second : nullptr;
}

TMacro* TMacros::FindByMacroName(std::string_view AMacroName) {
  // A name shorter than two characters, or one not wrapped in braces, gives nullptr; "{СУММА}"
  // looks up "СУММА".
  if (AMacroName.size() < 2 || AMacroName.front() != '{' || AMacroName.back() != '}') return nullptr;
  return Find(AMacroName.substr(1, AMacroName.size() - 2));
}

}  // namespace nuvra
