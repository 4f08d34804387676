/*
 * Implements the common field machinery: registration with the host, display and sort forms,
 * checks for column blocks, and the value protocol every kind calls around its reads and writes. A
 * read goes through BeforeValueAccess, which decodes deferred data and then lets the calculation
 * fill the current record. A write goes through ValueChanging and ValueChanged, which reset the
 * marks of the dependants reached through FDependentFields and report the change. The Init methods
 * attach calculations and register the dependency edges that this reset walk follows.
 */
#include "unNuvraField.h"

#include <algorithm>

#include "cuException.h"
#include "cuLocalization.h"
#include "cuLog.h"
#include "unFieldCalc.h"
#include "unNuvraFieldHost.h"
#include "unNuvraFieldKindsOther.h"
#include "unPassword.h"

namespace nuvra {

using enum TNuvraFieldOption;

namespace {
constexpr TLocalizedText cOverriderCaption = {"Custom value for %1", "Особое значение для %1"};
// Dependants reach each other through their lists; a cycle in them must not loop for ever.
constexpr int cMaxDependantDepth = 64;
}  // namespace

// FControlCaption is initialised from FCaption, which works only because FCaption is declared
// earlier; an empty ACaption falls back to the field name.
TNuvraField::TNuvraField(TNuvraCustomFieldsContainer* AOwner, std::string_view AFieldName, std::string_view ACaption,
                         TNuvraFieldOptions AOptions)
    : TNuvraCustomDataCell(AOwner),
      FOptions(AOptions),
      FFieldName(AFieldName),
      FCaption(ACaption.empty() ? AFieldName : ACaption),
      FControlCaption(FCaption) {
  GetHost()->RegisterField(this);
  if (HasOption(foUseOverrider)) CreateOverrider();
}

// Every field of the host first drops this one from its dependants, so no reset walk reaches it
// afterwards; the calculation, which frees its mark column, is released explicitly before the base
// cell is destroyed.
TNuvraField::~TNuvraField() {
  for (int index = 0; index < GetHost()->FieldCount(); ++index) GetHost()->Fields(index)->RemoveDependentField(this);
  GetHost()->UnregisterField(this);
  FCalc.reset();
  FDeferredData.reset();
}

// The overrider is a sibling under the same owner, hidden and required, named by appending
// Overrider (Price gives PriceOverrider); the owner holds it as a sub-node.
void TNuvraField::CreateOverrider() {
  auto* owner = dynamic_cast<TNuvraCustomFieldsContainer*>(Owner());
  FOverrider = new TNuvraBooleanField(owner, FFieldName + "Overrider",
                                      FormatLocalizedText(cOverriderCaption, {FCaption}), {foHidden, foRequired});
}

int TNuvraField::FieldIndex() const { return GetHost()->IndexOfField(this); }

TNuvraAlignment TNuvraField::Alignment() const {
  if (HasOption(foAlignLeft)) return TNuvraAlignment::taLeftJustify;
  if (HasOption(foAlignCenter)) return TNuvraAlignment::taCenter;
  if (HasOption(foAlignRight)) return TNuvraAlignment::taRightJustify;
  return DefaultAlignment();
}

// --- value forms ------------------------------------------------------------------------------------------

TVariant TNuvraField::GetAsDisplayVariant() {
  // A password shows one asterisk per character: an encoded password gives its length through
  // IsEncodedPassword, plain text gives its UTF-16 length, so abc becomes ***. A null value is
  // returned unmasked.
  TVariant value = GetAsVariant();
  if (!HasOption(foPassword) || value.IsNull()) return value;
  int length = 0;
  if (!IsEncodedPassword(value.AsString(), length)) length = static_cast<int>(Utf16Length(value.AsString()));
  return TVariant(std::string(static_cast<std::size_t>(length), '*'));
}

std::string TNuvraField::AsDisplayText(TNuvraDisplayValueOptions) { return GetAsDisplayVariant().AsString(); }

std::string TNuvraField::AsSortValue() { return GetAsVariant().AsString(); }

std::string TNuvraField::AsSummaryValue(const TVariant& AValue, TNuvraDisplayValueOptions) { return AValue.AsString(); }

bool TNuvraField::GetLink(TNuvraTable*& ARefTo, TIDs& AIDs) {
  ARefTo = nullptr;
  AIDs.clear();
  return false;
}

void TNuvraField::SaveValueDifference(TKnot& AKnot, const TVariant&) { SaveValue(AKnot); }

bool TNuvraField::ValueEqualsRecord(int ARecordIndex) {
  return GetHost()->IsRecordIndex(ARecordIndex) && DoValueEqualsRecord(ARecordIndex);
}

void TNuvraField::CopyValueFromRecord(int ARecordIndex) {
  if (!GetHost()->IsRecordIndex(ARecordIndex)) return LogMisuse(".CopyValueFromRecord RecordIndex");
  DoCopyValueFromRecord(ARecordIndex);
}

TVariant TNuvraField::VariantAtRecord(int ARecordIndex) {
  TNuvraFieldHost* table = GetHost();
  if (!table->IsRecordIndex(ARecordIndex)) return TVariant::Null();
  // The quiet visit lives until after GetAsVariant has produced the value, which is what lets the
  // current record be moved here and left as it was.
  const TNuvraTableQuietVisit visit(*table);
  table->SetCurrentRecordIndex(ARecordIndex);
  return GetAsVariant();
}

void TNuvraField::Copy(TNuvraCustomDataCell& ASource) {
  if (auto* source = dynamic_cast<TNuvraField*>(&ASource)) SetAsVariant(source->GetAsVariant());
}

// --- column blocks ------------------------------------------------------------------------------------------

std::vector<int> TNuvraField::RecordsToSave(const TBooleanArray* ARecordsToSave) const {
  // A mask shorter than the table leaves out the records past its end: with 4 records and mask
  // {1,0,1} the result is {0,2}.
  std::vector<int> records;
  const int count = GetHost()->RecordCount();
  for (int record = 0; record < count; ++record)
    if (ARecordsToSave == nullptr || (static_cast<std::size_t>(record) < ARecordsToSave->size() &&
                                      (*ARecordsToSave)[static_cast<std::size_t>(record)] != 0))
      records.push_back(record);
  return records;
}

std::size_t TNuvraField::MaxBlockEntries(int ARecordCount, const TBooleanArray* ARecordsToLoad) {
  // A negative record count gives 0 entries.
  return ARecordsToLoad != nullptr ? ARecordsToLoad->size() : static_cast<std::size_t>(std::max(ARecordCount, 0));
}

void TNuvraField::ForEachLoadedEntry(std::size_t AEntryCount, int ABeginIndex, int ARecordCount,
                                     const TBooleanArray* ARecordsToLoad,
                                     const std::function<void(std::size_t, int)>& AStore) {
  // The entry count must equal the mask size, or the record count when there is no mask. The kept
  // entries must also fit from ABeginIndex, summed in 64 bits so the test cannot overflow.
  // Example: mask {1,0,1,1}, ABeginIndex 5 and 8 records keep 3 entries; 5 + 3 = 8 fits, and
  // entries 0, 2 and 3 go to records 5, 6 and 7.
  if (AEntryCount != MaxBlockEntries(ARecordCount, ARecordsToLoad)) throw Exception("Invalid data block size");
  std::size_t kept = AEntryCount;
  if (ARecordsToLoad != nullptr)
    kept = static_cast<std::size_t>(
        std::count_if(ARecordsToLoad->begin(), ARecordsToLoad->end(), [](std::uint8_t AFlag) { return AFlag != 0; }));
  if (ABeginIndex < 0 || static_cast<std::int64_t>(ABeginIndex) + static_cast<std::int64_t>(kept) >
                             static_cast<std::int64_t>(GetHost()->RecordCount()))
    throw Exception("Invalid data block size");
  int record = ABeginIndex;
  for (std::size_t entry = 0; entry < AEntryCount; ++entry)
    if (ARecordsToLoad == nullptr || (*ARecordsToLoad)[entry] != 0) AStore(entry, record++);
}

// --- value protocol ---------------------------------------------------------------------------------------

TTable& TNuvraField::ColumnStore() const { return GetHost()->ColumnStore(); }

void TNuvraField::LogMisuse(std::string_view ASuffix) const {
  WriteError(GetHost()->TableName() + "." + FFieldName + std::string(ASuffix));
}

void TNuvraField::DecodeDeferredData() {
  if (!FDeferredData) return;
  // The data is moved out before decoding, so value access made inside DecodeInto finds no
  // deferred data and does not decode again; the data is freed on return.
  const std::unique_ptr<TNuvraFieldDeferredData> data = std::move(FDeferredData);
  data->DecodeInto(*this);
}

int TNuvraField::CheckedCurrentRecord(std::string_view AOperation) const {
  const TNuvraFieldHost* table = GetHost();
  const int record = table->CurrentRecordIndex();
  if (table->IsRecordIndex(record)) return record;
  LogMisuse(std::string(AOperation) + " RecordIndex");
  return -1;
}

int TNuvraField::BeforeValueAccess() {
  const int record = CheckedCurrentRecord(".BeforeValueAccess");
  // A missing table reference is only logged; the access still goes on.
  if (GetHost()->RefCount() < 1) LogMisuse(".BeforeValueAccess RefCount");
  // Decoding comes before the calculation so decoded values cannot later overwrite a calculated
  // one; the calculation runs only for a valid record.
  DecodeDeferredData();
  if (record >= 0 && FCalc) FCalc->CalculateCurrent(record);
  return record;
}

int TNuvraField::ValueChanging() {
  const int record = CheckedCurrentRecord(".ValueChanging");
  // Decoding before the write keeps a later decode from overwriting the new value.
  DecodeDeferredData();
  return record;
}

void TNuvraField::ValueChanged() {
  TNuvraFieldHost* table = GetHost();
  const int record = CheckedCurrentRecord(".ValueChanged");
  if (record < 0) return;
  // Dependants are reset even for writes made by a running calculation, since their values may
  // rest on this one. Only other writes mark the field modified, and only data fields report
  // ntcCurrentRecordData.
  ResetDependantsCalculated(record, 0);
  if (CalculationRunning()) return;
  FModified = true;
  table->SetHasModifiedFields(true);
  if (FIsDataField) table->NotifyChanges({TNuvraTableChange::ntcCurrentRecordData});
}

bool TNuvraField::CalculationRunning() const { return FCalc && FCalc->Running(); }

TNuvraField* TNuvraField::AggregateRedirect() const {
  TNuvraFieldAggregate* aggregate = Aggregate();
  // While the aggregate runs, its own stores must land in this field, so no redirect is given.
  if (aggregate == nullptr || aggregate->Running()) return nullptr;
  return aggregate->SetValueField();
}

std::optional<std::string> TNuvraField::KnotText(const TKnot& AKnot) const {
  std::string text;
  // An empty parameter text is treated the same as an absent one.
  if (!AKnot.FoundValue(FFieldName, text) || text.empty()) return std::nullopt;
  return text;
}

void TNuvraField::LoadMissingValue(const std::function<void()>& ASetZero) {
  // A required field gets zero; otherwise the value is cleared, except while inserting, where the
  // record's value is left as it is.
  if (Required()) return ASetZero();
  if (!GetHost()->IsInserting()) Clear();
}

// --- calculations -----------------------------------------------------------------------------------------

TNuvraFieldCalcByEvent* TNuvraField::CalcByEvent() const { return dynamic_cast<TNuvraFieldCalcByEvent*>(FCalc.get()); }

TNuvraFieldCalcByFormula* TNuvraField::CalcByFormula() const {
  return dynamic_cast<TNuvraFieldCalcByFormula*>(FCalc.get());
}

TNuvraFieldAggregate* TNuvraField::Aggregate() const { return dynamic_cast<TNuvraFieldAggregate*>(FCalc.get()); }

TNuvraFieldLookup* TNuvraField::Lookup() const { return dynamic_cast<TNuvraFieldLookup*>(FCalc.get()); }

// Replaces any earlier calculation, which is destroyed here.
void TNuvraField::SetCalc(std::unique_ptr<TNuvraCustomFieldCellCalc> ACalc) { FCalc = std::move(ACalc); }

void TNuvraField::InitCalcByEvent(const std::vector<TNuvraField*>& ADependentOnFields, TNuvraFieldCalcEvent AOnCalc,
                                  TNuvraFieldCalcEvent AOnCalcWholeColumn) {
  SetCalc(std::make_unique<TNuvraFieldCalcByEvent>(*this, std::move(AOnCalc), std::move(AOnCalcWholeColumn)));
  for (TNuvraField* source : ADependentOnFields) source->AddDependentField(this);
}

void TNuvraField::InitCalcByFormula(std::string_view AFormulaText) {
  SetCalc(std::make_unique<TNuvraFieldCalcByFormula>(*this, std::string(AFormulaText)));
}

void TNuvraField::InitAggregate(const std::vector<TNuvraField*>& ASourceFields, TNuvraField* ASetValueField) {
  SetCalc(std::make_unique<TNuvraFieldAggregate>(*this, ASourceFields, ASetValueField));
  for (TNuvraField* source : ASourceFields) source->AddDependentField(this);
}

void TNuvraField::InitLookup(const std::vector<TNuvraField*>& AOwnKeyFields, TNuvraField* ARefToValueField,
                             const std::vector<TNuvraField*>& ARefSearchFields) {
  SetCalc(std::make_unique<TNuvraFieldLookup>(*this, AOwnKeyFields, ARefToValueField, ARefSearchFields));
  for (TNuvraField* key : AOwnKeyFields) key->AddDependentField(this);
  // A lookup is also registered with the host.
  GetHost()->RegisterLookupField(this);
}

void TNuvraField::AddDependentField(TNuvraField* AField) {
  // Duplicates are ignored, so each dependant appears at most once in a source's list.
  if (std::find(FDependentFields.begin(), FDependentFields.end(), AField) == FDependentFields.end())
    FDependentFields.push_back(AField);
}

void TNuvraField::RemoveDependentField(TNuvraField* AField) { std::erase(FDependentFields, AField); }

void TNuvraField::ResetDependantsCalculated(int ARecordIndex, int ADepth) {
  // The depth limit stops a cycle after cMaxDependantDepth levels; a dependant reachable through
  // two paths is reset once per path.
  if (ADepth >= cMaxDependantDepth) return;
  for (TNuvraField* dependant : FDependentFields) {
    if (dependant->FCalc) dependant->FCalc->SetCalculated(ARecordIndex, false);
    dependant->ResetDependantsCalculated(ARecordIndex, ADepth + 1);
  }
}

void TNuvraField::ResetCurValueCalculated() {
  TNuvraFieldHost* table = GetHost();
  const int record = CheckedCurrentRecord(".ResetCurValueCalculated");
  if (record < 0) return;
  if (FCalc) FCalc->SetCalculated(record, false);
  ResetDependantsCalculated(record, 0);
  table->NotifyChanges({TNuvraTableChange::ntcCurrentRecordData});
}

void TNuvraField::ResetAllValuesCalculated() {
  if (FCalc) FCalc->ResetAll();
}

void TNuvraField::BeforeAllValuesAccess() {
  DecodeDeferredData();
  // Skipped while the calculation runs, so a whole-column access from inside it does not start it
  // again.
  if (FCalc && !FCalc->Running()) FCalc->CalculateAll();
}

}  // namespace nuvra
