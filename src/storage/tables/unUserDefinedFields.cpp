/*
 * Builds a table's 24 configurable text fields and keeps their captions, visibility and suggested
 * values in line with the account's configuration. The constructor creates every field with a
 * default caption and a macro, then reads the configuration from the general-values source.
 * ApplyMeta stores a configuration and updates each field through ApplyItem while the table's
 * notifications are held; what gathered is sent when the lock ends. A field is shown only when
 * IsItemActive finds a caption of its own.
 */
#include "unUserDefinedFields.h"

#include "cuException.h"
#include "cuLocalization.h"
#include "cuText.h"
#include "unGeneralValuesSource.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraTable.h"

namespace nuvra {

namespace {
using enum TNuvraFieldOption;

constexpr TLocalizedText cDefaultCaption = {"Info %1", "Информация %1"};
constexpr TLocalizedText cMacroDescriptionsPath = {"User data", "Пользовательские данные"};

// Holds the table's notifications while it lives and sends what gathered at the end.
class TNotifyLock {
 public:
  explicit TNotifyLock(TNuvraTable& ATable) : FTable(ATable) { FTable.LockNotifies(); }
  // The destructor also runs when applying throws, so notifications are unlocked on that path too.
  ~TNotifyLock() { FTable.UnlockNotifies(true); }
  TNotifyLock(const TNotifyLock&) = delete;
  TNotifyLock& operator=(const TNotifyLock&) = delete;

 private:
  TNuvraTable& FTable;
};
}  // namespace

TNuvraUserDataFields::TNuvraUserDataFields(TNuvraCustomFieldsContainer* AOwner, std::string_view ANamePrefix,
                                           TNuvraFieldOptions AOptions, TID AGeneralValuesMeta)
    : TNuvraCustomDataCell(AOwner), FGeneralValuesMeta(std::move(AGeneralValuesMeta)) {
  const std::string prefix(ANamePrefix);
  // With prefix "Cust", field 3 is named "CustInfo3" and gets the macro "CUSTINFO3".
  const std::string macroPrefix = UpperCase(prefix) + "INFO";
  const std::string macroPath = GetLocalizedText(cMacroDescriptionsPath);
  for (int number = 1; number <= cUserDataItemCount; ++number) {
    TNuvraStringField* field =
        AddStringField(this, prefix + "Info" + std::to_string(number), DefaultCaption(number), AOptions);
    field->SetMacro(macroPrefix + std::to_string(number));
    field->SetCustomMacroDescriptionsPath(macroPath);
    FFields[number - 1] = field;
  }
  // Runs only after all 24 fields exist, since ApplyMeta dereferences every entry of FFields.
  ApplyGeneralValues();
}

TNuvraStringField* TNuvraUserDataFields::Fields(int ANumber) const {
  // Numbers are 1-based, so 0 or 25 raise ERangeError instead of indexing outside the array.
  if (ANumber < 1 || ANumber > cUserDataItemCount)
    throw ERangeError("User data field number " + std::to_string(ANumber) + " is out of range");
  return FFields[ANumber - 1];
}

std::string TNuvraUserDataFields::DefaultCaption(int ANumber) {
  return FormatLocalizedText(cDefaultCaption, {std::to_string(ANumber)});
}

bool TNuvraUserDataFields::IsItemActive(const TUserDataItem& AItem, int ANumber) {
  // For field 3, the caption "Info 3" counts as off, and so does its Russian default. A default
  // caption saved in either language therefore leaves the field hidden.
  if (AItem.Kind == cUserDataKindOff || AItem.Caption.empty()) return false;
  const std::vector<std::string> number = {std::to_string(ANumber)};
  return AItem.Caption != ReplacePercentArguments(cDefaultCaption.English, number) &&
         AItem.Caption != ReplacePercentArguments(cDefaultCaption.Russian, number);
}

void TNuvraUserDataFields::ApplyItem(TNuvraStringField& AField, const TUserDataItem& AItem, int ANumber) {
  TNuvraFieldOptions options = AField.Options();
  // Suggested values are cleared first, so a field that is switched off keeps none from an earlier
  // configuration.
  AField.PredefinedValues().clear();
  if (IsItemActive(AItem, ANumber)) {
    AField.SetCaption(AItem.Caption);
    // Starts from the field's current options so its other flags stay. Active fields become
    // visible and minor; inactive ones are hidden and lose the minor flag.
    options.Exclude(foHidden).Include(foMinor);
    AField.PredefinedValues() = AItem.PredefinedValues;
  } else {
    AField.SetCaption(DefaultCaption(ANumber));
    options.Include(foHidden).Exclude(foMinor);
  }
  AField.SetOptions(options);
}

void TNuvraUserDataFields::ApplyMeta(const TUserDataMeta& AMeta) {
  const TNotifyLock lock(*GetTable());
  FMeta = AMeta;
  for (int number = 1; number <= cUserDataItemCount; ++number)
    ApplyItem(*FFields[number - 1], FMeta.Items[number - 1], number);
  // Runs while notifications are still held by the lock.
  ReportFieldAttribs();
}

void TNuvraUserDataFields::ApplyGeneralValues() {
  TGeneralValuesSource* source = GeneralValuesSource();
  // Without a registered source, an empty text goes through the same path as a stored one.
  ApplyMetaText(source != nullptr ? source->GetValues(FGeneralValuesMeta) : std::string());
}

}  // namespace nuvra
