#include "unLookupFields.h"

#include <string>

#include "cuException.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraIDField.h"
#include "unNuvraTable.h"

namespace nuvra {

namespace {
using enum TNuvraFieldOption;

const TNuvraFieldOptions cWidthOptions = {foWidthShort, foWidthSmall,   foWidthSmaller,  foWidthLonger,
                                          foWidthLong,  foWidthLongest, foWidthSuperLong};
// What a key never takes over from the group's options.
const TNuvraFieldOptions cNotForKey =
    cWidthOptions +
    TNuvraFieldOptions{foMinor, foLowLevel, foFixed, foIsMajorName, foShowInEditFormCaption, foShowInSelectForm};
// What the shown text never takes over from the group's options.
const TNuvraFieldOptions cNotForShownText = {foRequired, foKey, foLinkToOwnerTable, foLinkToOwnerTableNoCopy, foFilter};
const TNuvraFieldOptions cNotForShownTexts =
    cNotForShownText + TNuvraFieldOptions{foRefsUnique, foRefsArrangeImportant, foRefsCheck};

bool HasWidth(TNuvraFieldOptions AOptions) { return !(AOptions * cWidthOptions).IsEmpty(); }

// The table of the shown field; raises for a missing field.
TNuvraTable* ReferencedTable(TNuvraField* ALookupResultField, std::string_view AName) {
  if (ALookupResultField == nullptr || ALookupResultField->GetTable() == nullptr)
    throw EInvalidOperation("Lookup field \"" + std::string(AName) + "\" has no field to show");
  return ALookupResultField->GetTable();
}

TNuvraFieldOptions KeyOptions(TNuvraFieldOptions AOptions) {
  return AOptions + TNuvraFieldOptions{foHidden} - cNotForKey;
}

// The options of the shown text: the group's options without ARemoved, with the width AWidthWhenNone when the
// group names no width, and as an interned column when the referenced table is a small dictionary.
TNuvraFieldOptions ShownTextOptions(TNuvraFieldOptions AOptions, TNuvraFieldOptions ARemoved,
                                    TNuvraFieldOptions AWidthWhenNone, const TNuvraTable& ARefTo) {
  TNuvraFieldOptions options = AOptions - ARemoved;
  if (!HasWidth(AOptions)) options += AWidthWhenNone;
  if (ARefTo.Options().Contains(TNuvraTableOption::ntoSmallDictionary)) options.Include(foDuplicatedValues);
  return options;
}

void InitShownText(TNuvraStringField* AText, TNuvraCustomRefField* AKey, TNuvraField* ALookupResultField) {
  AText->InitLookup({AKey}, ALookupResultField, {ALookupResultField->GetTable()->ID()});
}
}  // namespace

TNuvraLookupField::TNuvraLookupField(TNuvraCustomFieldsContainer* AOwner, std::string_view AName,
                                     std::string_view ACaption, TNuvraFieldOptions AOptions,
                                     TNuvraField* ALookupResultField)
    : TNuvraCustomDataCell(AOwner) {
  TNuvraTable* refTo = ReferencedTable(ALookupResultField, AName);
  FID = AddRefField(this, std::string(AName) + "ID", ACaption, refTo, KeyOptions(AOptions));
  FName = AddStringField(
      this, AName, ACaption,
      ShownTextOptions(AOptions, cNotForShownText, ALookupResultField->Options() * cWidthOptions, *refTo));
  InitShownText(FName, FID, ALookupResultField);
}

TNuvraLookupArrField::TNuvraLookupArrField(TNuvraCustomFieldsContainer* AOwner, std::string_view AName,
                                           std::string_view ACaption, TNuvraFieldOptions AOptions,
                                           TNuvraField* ALookupResultField, std::string_view AKeyName)
    : TNuvraCustomDataCell(AOwner) {
  TNuvraTable* refTo = ReferencedTable(ALookupResultField, AName);
  const std::string keyName = AKeyName.empty() ? std::string(AName) + "IDs" : std::string(AKeyName);
  FIDs = AddRefsField(this, keyName, ACaption, refTo, KeyOptions(AOptions));
  FNames = AddStringField(this, AName, ACaption, ShownTextOptions(AOptions, cNotForShownTexts, {foWidthLong}, *refTo));
  InitShownText(FNames, FIDs, ALookupResultField);
}

}  // namespace nuvra
