/*
 * Implements the text-backed field kinds: a base keeping per-record strings in a column created on
 * first store, plus length-limited strings, phones, comma lists and formulas. Writes go through
 * SetValue, which hands off to an aggregate target when there is one. Otherwise it applies
 * TransformValue (password encoding, length cut) and signals a change only when the stored text
 * differs. Display paths apply the editing transforms taken from the options. Formula fields cache
 * one compiled formula per record and compile it again when the record's text changes.
 */
#include "unNuvraFieldKindsText.h"

#include "cuID.h"
#include "cuText.h"
#include "unFieldCalc.h"
#include "unFormulaInterface.h"
#include "unNuvraFieldHost.h"
#include "unNuvraFieldKindsOther.h"
#include "unPassword.h"
#include "unRowValueCodes.h"

namespace nuvra {

using enum TNuvraFieldOption;

namespace {
// Strips leading bytes below 33, that is the space and control characters: "\t  ab" gives "ab".
std::string TrimLeftControls(std::string_view AText) {
  std::size_t start = 0;
  while (start < AText.size() && static_cast<unsigned char>(AText[start]) < 33) ++start;
  return std::string(AText.substr(start));
}

// The search resumes after the inserted text, so a replacement that contains AFrom is not scanned
// again.
std::string ReplaceAll(std::string AText, std::string_view AFrom, std::string_view ATo) {
  for (std::size_t at = AText.find(AFrom); at != std::string::npos; at = AText.find(AFrom, at + ATo.size()))
    AText.replace(at, AFrom.size(), ATo);
  return AText;
}

// One pass can leave pairs behind: "a    b" with four spaces becomes "a  b" after the first pass
// and "a b" after the second.
std::string RemoveDoubleSpaces(std::string AText) {
  while (AText.find("  ") != std::string::npos) AText = ReplaceAll(std::move(AText), "  ", " ");
  return AText;
}

bool IsAscii(std::string_view AText) {
  for (char ch : AText)
    if (static_cast<unsigned char>(ch) >= 0x80) return false;
  return true;
}

// "+7 ddd ddd-dd-dd" for a national number of 10 characters; AText unchanged otherwise.
std::string FormatNationalPhone(const std::string& AText) {
  // The size check counts bytes, so non-ASCII text is returned unchanged. "+79161234567" loses
  // "+7" and becomes "+7 916 123-45-67"; an 11-character number drops its first character whatever
  // it is.
  if (!IsAscii(AText)) return AText;
  std::string number = AText;
  if (number.size() == 12 && number.starts_with("+7")) {
    number.erase(0, 2);
  } else if (number.size() == 11) {
    number.erase(0, 1);
  }
  if (number.size() != 10) return AText;
  return "+7 " + number.substr(0, 3) + " " + number.substr(3, 3) + "-" + number.substr(6, 2) + "-" +
         number.substr(8, 2);
}

std::string PhoneMacroText(std::string AText) {
  // "+7 916 123-45-67" becomes "8 916 123 45 67". Parentheses also turn into spaces, and the
  // doubled spaces this leaves collapse: "(495) 123" gives " 495 123".
  if (AText.starts_with("+7")) AText.replace(0, 2, "8");
  for (char& ch : AText)
    if (ch == '-' || ch == '(' || ch == ')') ch = ' ';
  return RemoveDoubleSpaces(std::move(AText));
}

// A formula compiled for one record, with the text it was compiled from.
class TCompiledFormula final : public TColumnObject {
 public:
  // Text is the source the formula was compiled from; it is compared later to decide whether the
  // cached formula still fits the record.
  TCompiledFormula(std::string AText, std::unique_ptr<TFieldFormula> AFormula)
      : Text(std::move(AText)), Formula(std::move(AFormula)) {}
  std::string Text;
  std::unique_ptr<TFieldFormula> Formula;
};
}  // namespace

std::string TransformEditingString(std::string_view AText, TNuvraFieldOptions AOptions) {
  std::string text(AText);
  // Lowercase runs after uppercase, so with both options the result is lowercase. Removing all
  // spaces removes only ' ', not tabs.
  if (AOptions.Contains(foUpperCase)) text = UpperCase(text);
  if (AOptions.Contains(foLowerCase)) text = LowerCase(text);
  if (AOptions.Contains(foTrimLeft)) text = TrimLeftControls(text);
  if (AOptions.Contains(foTrimRight)) text = TrimRight(text);
  if (AOptions.Contains(foRemoveDoubleSpaces)) text = RemoveDoubleSpaces(std::move(text));
  if (AOptions.Contains(foRemoveAllSpaces)) text = ReplaceAll(std::move(text), " ", "");
  return text;
}

// --- string-based -----------------------------------------------------------------------------------------

TNuvraCustomStringBasedField::~TNuvraCustomStringBasedField() { delete FColumn; }

TCustomStringColumn& TNuvraCustomStringBasedField::EnsureColumn() {
  if (FColumn == nullptr) {
    TTable& store = ColumnStore();
    // The column kind and its case sensitivity are fixed at creation, so options changed later do
    // not affect an existing column.
    FColumn = HasOption(foDuplicatedValues) ? static_cast<TCustomStringColumn*>(store.AddDuplicatedStringColumn())
                                            : static_cast<TCustomStringColumn*>(store.AddStringColumn());
    FColumn->SetCaseSensitive(!HasOption(foNoCaseSensitive));
  }
  return *FColumn;
}

std::string TNuvraCustomStringBasedField::StoredText(int ARecordIndex) const {
  // Without a column every record reads as the empty text.
  return FColumn != nullptr ? FColumn->GetValues(ARecordIndex) : std::string();
}

std::string TNuvraCustomStringBasedField::Value() {
  const int record = BeforeValueAccess();
  return record < 0 ? std::string() : StoredText(record);
}

void TNuvraCustomStringBasedField::SetValue(std::string_view AValue) {
  // Changes the aggregate target instead of this field when one is returned. Otherwise the
  // comparison uses the transformed text, which is the stored form.
  if (TNuvraField* target = AggregateRedirect()) return target->SetAsVariant(TVariant(AValue));
  std::string text(AValue);
  TransformValue(text);
  const int record = ValueChanging();
  if (record < 0 || StoredText(record) == text) return;
  EnsureColumn().SetValues(record, text);
  ValueChanged();
}

bool TNuvraCustomStringBasedField::ValueStored(int ARecordIndex) {
  // An invalid index gives false, and a record holding the empty text counts as not stored.
  if (!GetHost()->IsRecordIndex(ARecordIndex)) return false;
  DecodeDeferredData();
  return !StoredText(ARecordIndex).empty();
}

void TNuvraCustomStringBasedField::TransformValue(std::string& AValue) {
  // The base step of the transform; TNuvraStringField does its length cut first and then calls
  // this.
  if (HasOption(foPassword)) AValue = EncodePassword(AValue);
}

bool TNuvraCustomStringBasedField::GetIsNull() { return Value().empty(); }

TVariant TNuvraCustomStringBasedField::GetAsVariant() {
  std::string text = Value();
  return text.empty() ? TVariant::Null() : TVariant(std::move(text));
}

void TNuvraCustomStringBasedField::SetAsVariant(const TVariant& AValue) { SetValue(AValue.AsString()); }

bool TNuvraCustomStringBasedField::DoValueEqualsRecord(int ARecordIndex) {
  const int record = BeforeValueAccess();
  // With no current record the result is false, even when both texts would be empty.
  return record >= 0 && StoredText(record) == StoredText(ARecordIndex);
}

void TNuvraCustomStringBasedField::DoCopyValueFromRecord(int ARecordIndex) {
  DecodeDeferredData();
  SetValue(StoredText(ARecordIndex));
}

int TNuvraCustomStringBasedField::IndexOf(const TVariant& AValue, int AFromIndex) {
  BeforeAllValuesAccess();
  std::string wanted = AValue.AsString();
  // The wanted text is encoded as stored texts are. Without a column only the empty text is found,
  // at the start index when that is a valid record; otherwise the column's case sensitivity
  // governs the match.
  if (HasOption(foPassword)) wanted = EncodePassword(wanted);
  const int from = std::max(AFromIndex, 0);
  if (FColumn == nullptr) return wanted.empty() && from < GetHost()->RecordCount() ? from : -1;
  return FColumn->IndexOf(wanted, from);
}

void TNuvraCustomStringBasedField::LoadValue(const TKnot& AKnot) {
  std::string text;
  // A missing key clears the value, except while the host is inserting.
  if (AKnot.FoundValue(FieldName(), text) || !GetHost()->IsInserting()) SetValue(text);
}

void TNuvraCustomStringBasedField::SaveColumnValues(TCodecWriter& AStream, const TBooleanArray* ARecordsToSave,
                                                    TTextIndex& ATextIndex, TTextArray& AStrings) {
  BeforeAllValuesAccess();
  TTextArray texts;
  for (int record : RecordsToSave(ARecordsToSave)) texts.push_back(StoredText(record));
  WriteDictionaryStringBlock(AStream, texts, AStrings, ATextIndex);
}

void TNuvraCustomStringBasedField::LoadColumnValues(int ABeginIndex, int ARecordCount,
                                                    const TBooleanArray* ARecordsToLoad, const TTextArray& AStrings,
                                                    TCodecReader& AStream) {
  DecodeDeferredData();
  const TTextArray texts = ReadDictionaryStringBlock(AStream, MaxBlockEntries(ARecordCount, ARecordsToLoad), AStrings);
  ForEachLoadedEntry(texts.size(), ABeginIndex, ARecordCount, ARecordsToLoad, [&](std::size_t AEntry, int ARecord) {
    std::string text = texts[AEntry];
    TransformValue(text);
    // Empty entries create no column, so a load of only empty texts leaves the field column-free.
    if (!text.empty() || FColumn != nullptr) EnsureColumn().SetValues(ARecord, text);
  });
}

std::vector<TVariant> TNuvraCustomStringBasedField::ExtractColumnValues(TCodecReader& AStream,
                                                                        const TTextArray& AStrings,
                                                                        std::size_t AMaxCount) {
  const TTextViews texts = ReadDictionaryTextViews(AStream, AMaxCount, AStrings);
  std::vector<TVariant> values;
  values.reserve(texts.size());
  // Empty texts become Null, and no transform is applied.
  for (std::string_view text : texts) values.push_back(text.empty() ? TVariant::Null() : TVariant(std::string(text)));
  return values;
}

void TNuvraCustomStringBasedField::ReadValue(TCodecReader& AStream, std::uint8_t ACode, const TTextArray& AStrings) {
  // Goes through SetValue, so the aggregate hand-off, the transform and the change notification
  // all apply.
  SetValue(ReadRowText(AStream, ACode, AStrings));
}

// --- string -----------------------------------------------------------------------------------------------

TVariant TNuvraCustomStringField::GetAsDisplayVariant() {
  TVariant value = TNuvraCustomStringBasedField::GetAsDisplayVariant();
  // Only string variants are transformed by the field's editing options; other kinds pass through
  // unchanged.
  return value.IsString() ? TVariant(TransformEditingString(value.AsString(), Options())) : value;
}

void TNuvraCustomStringField::SetAsDisplayVariant(const TVariant& AValue) {
  // Transforms by the editing options, then stores through SetAsVariant and SetValue.
  SetAsVariant(TVariant(TransformEditingString(AValue.AsString(), Options())));
}

void TNuvraStringField::TransformValue(std::string& AValue) {
  // The length counts UTF-16 units and the cut runs before the base transform, so password
  // encoding sees the cut text: with a maximum of 5, "abcdefg" is stored from "abcde".
  if (FMaxLength > 0 && Utf16Length(AValue) > static_cast<std::size_t>(FMaxLength))
    AValue = Utf16Left(AValue, static_cast<std::size_t>(FMaxLength));
  TNuvraCustomStringField::TransformValue(AValue);
}

// --- phone ------------------------------------------------------------------------------------------------

std::string TNuvraPhoneField::AsDisplayText(TNuvraDisplayValueOptions AOptions) {
  std::string text = Value();
  // The empty input mask text counts as no phone. National formatting applies only when the
  // full-specified field exists and is False, and the macro conversion runs last.
  if (text == "(   )   -  -  ") text.clear();
  if (FFullSpecifiedField != nullptr && !FFullSpecifiedField->Value()) text = FormatNationalPhone(text);
  if (AOptions.Contains(TNuvraDisplayValueOption::dvoMacroValue)) text = PhoneMacroText(std::move(text));
  return text;
}

// --- comma-separated --------------------------------------------------------------------------------------

std::vector<std::string> TNuvraCommaSeparatedStringField::Values() {
  const std::string text = Value();
  // The empty text gives an empty list rather than one empty item.
  return text.empty() ? std::vector<std::string>() : DelimitedTextToStrings(text, ',');
}

void TNuvraCommaSeparatedStringField::SetValues(const std::vector<std::string>& AValues) {
  SetValue(IDsToDelimitedText(AValues, ','));
}

// --- formula ----------------------------------------------------------------------------------------------

TNuvraTable* TNuvraFormulaField::LinksTable() const { return FLinksTable != nullptr ? FLinksTable : GetTable(); }

TFieldFormula* TNuvraFormulaField::GetFormulaObject() {
  const std::string text = Value();
  const int record = GetHost()->CurrentRecordIndex();
  // Returns nullptr when there is no valid current record or the formula text is empty.
  if (!GetHost()->IsRecordIndex(record) || text.empty()) return nullptr;
  TObjectColumn& formulas = FFormulas.Ensure(ColumnStore());
  formulas.SetOwnsObjects(true);
  auto* compiled = static_cast<TCompiledFormula*>(formulas.GetValues(record));
  // The cached formula is reused while its source text matches. Otherwise the text is compiled
  // against LinksTable, and the old object is deleted, so a pointer from an earlier call is no
  // longer valid once the text has changed.
  if (compiled != nullptr && compiled->Text == text) return compiled->Formula.get();
  auto fresh = std::make_unique<TCompiledFormula>(text, CompileFieldFormula(text, *LinksTable(), this));
  delete compiled;
  // The owning column takes the object, and release hands over the unique_ptr's ownership.
  formulas.SetValues(record, fresh.get());
  return fresh.release()->Formula.get();
}

}  // namespace nuvra
