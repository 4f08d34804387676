/*
 * Builds the string fields of one address group under a compound cell, and the mode decides which
 * parts exist. Each field's name, caption, description and macro join the group's prefixes to
 * fixed per-part texts, and captions and descriptions are localized when the group is constructed.
 * Fields are added in form order: post index, country, region, city, address, then the four
 * extracted parts. ContinuesRowAfter puts a part on the row of the part before it. The extracted
 * parts take no typed input: each is calculated by splitting the address field's value and taking
 * one member of the result.
 */
#include "unAddressFields.h"

#include <array>
#include <string>

#include "cuLocalization.h"
#include "unAddressText.h"
#include "unNuvraFieldFactories.h"

namespace nuvra {

namespace {
using enum TNuvraFieldOption;

// The texts of one address field: its name, caption, description and macro, each without the group's prefix.
struct TPartText {
  std::string_view Name;
  TLocalizedText Caption;
  TLocalizedText Description;
  std::string_view Macro;
};

// What the group puts in front of every field's name, caption, description and macro, and the options that
// every field gets.
struct TPartNaming {
  std::string_view NamePrefix;
  std::string_view CaptionPrefix;
  std::string_view MacroPrefix;
  std::string_view MacroDescriptionsPath;
  TNuvraFieldOptions Options;
};

// An extracted part: its texts and which piece of the split address it shows.
struct TExtractedPart {
  TPartText Text;
  // Pointer to the TAddressParts member this part shows; it is applied to SplitAddress's result
  // inside the calculation event.
  std::string TAddressParts::*Piece;
};

// A shorter label, set as the post index's control caption.
constexpr TLocalizedText cPostIndexControlCaption = {"Index", "Индекс"};

const TPartText cPostIndex = {
    "PostIndex", {"Post index", "Почтовый индекс"}, {"Post index.", "Почтовый индекс."}, "POSTINDEX"};
const TPartText cCountry = {"Country", {"Country", "Страна"}, {"Country.", "Страна."}, "COUNTRY"};
const TPartText cRegion = {
    "Region", {"Region", "Регион"}, {"Region.", "Регион (край, область, республика)."}, "REGION"};
const TPartText cCity = {"City", {"City", "Населенный пункт"}, {"City.", "Населенный пункт."}, "CITY"};
const TPartText cAddress = {
    "Address", {"Address", "Адрес"}, {"Street, house and flat.", "Улица, дом, корпус, квартира."}, "ADDRESS"};
// Index i here pairs with index i of the target pointers in AddStreetAddressParts: street, house,
// flat, details.
const std::array<TExtractedPart, 4> cExtractedParts = {{
    {{"Street",
      {"Street", "Улица"},
      {"Street extracted from the address.", "Улица - значение, извлеченное из поля адреса."},
      "ADDRESSSTREET"},
     &TAddressParts::Street},
    {{"House",
      {"House", "Дом"},
      {"House extracted from the address.", "Дом, корпус, строение - значение, извлеченное из поля адреса."},
      "ADDRESSHOUSE"},
     &TAddressParts::House},
    {{"Flat",
      {"Flat", "Квартира"},
      {"Flat extracted from the address.", "Квартира, офис - значение, извлеченное из поля адреса."},
      "ADDRESSFLAT"},
     &TAddressParts::Flat},
    {{"Details",
      {"Details", "Дополнительные сведения"},
      {"Additional details: floor, etc.",
       "Дополнительные сведения (подъезд, этаж, домофон) - значение, извлеченное из поля адреса."},
      "ADDRESSDETAILS"},
     &TAddressParts::Details},
}};

// Cleaning options shared by the typed parts; cSuggestedName adds to them the options of the
// name-like parts (country, region, city).
const TNuvraFieldOptions cTrimmed = {foTrimLeft, foTrimRight, foRemoveDoubleSpaces};
const TNuvraFieldOptions cSuggestedName =
    cTrimmed + TNuvraFieldOptions{foDuplicatedValues, foWordsFirstCaps, foUseSuggestions};

// Marks a field that continues the form row of the field before it, when that field exists.
TNuvraFieldOptions ContinuesRowAfter(const TNuvraField* APrevious) {
  // A null APrevious means the mode left the earlier part out, so this field starts a new form
  // row.
  return APrevious != nullptr ? TNuvraFieldOptions{foUniFormContinuesRow} : TNuvraFieldOptions{};
}

// Options are the group's options united with AOwnOptions. Example: name prefix "Home" and cCity
// give the name "HomeCity", and the macro is the macro prefix followed by "CITY".
TNuvraStringField* AddPart(TNuvraCustomFieldsContainer* AOwner, const TPartNaming& ANaming, const TPartText& APart,
                           TNuvraFieldOptions AOwnOptions) {
  // The caption prefix goes in front of both the caption and the description.
  const std::string captionPrefix(ANaming.CaptionPrefix);
  TNuvraStringField* field =
      AddStringField(AOwner, std::string(ANaming.NamePrefix) + std::string(APart.Name),
                     captionPrefix + GetLocalizedText(APart.Caption), ANaming.Options + AOwnOptions);
  field->SetDescription(captionPrefix + GetLocalizedText(APart.Description));
  field->SetMacro(std::string(ANaming.MacroPrefix) + std::string(APart.Macro));
  field->SetCustomMacroDescriptionsPath(ANaming.MacroDescriptionsPath);
  return field;
}
}  // namespace

TNuvraAddressFields::TNuvraAddressFields(
    TNuvraCustomFieldsContainer* AOwner, TAddressFieldsMode AMode, std::string_view ANamePrefix,
    std::string_view ACaptionPrefix, std::string_view AMacroPrefix, TNuvraFieldOptions AOptions,
    std::string_view AMacroDescriptionsPath, TNuvraFieldOptions APostIndexIncludeOptions,
    TNuvraFieldOptions ACountryIncludeOptions, TNuvraFieldOptions ARegionIncludeOptions,
    TNuvraFieldOptions ACityIncludeOptions, TNuvraFieldOptions AAddressIncludeOptions)
    : TNuvraCustomDataCell(AOwner), FMode(AMode) {
  using enum TAddressFieldsMode;
  // One naming serves every AddPart call, so all parts share the same prefixes and group options.
  const TPartNaming naming{ANamePrefix, ACaptionPrefix, AMacroPrefix, AMacroDescriptionsPath, AOptions};
  // Only the full address has a post index. In other modes FPostIndex stays nullptr, so the
  // country starts its own row.
  if (AMode == afmFullAddress) {
    FPostIndex = AddPart(this, naming, cPostIndex,
                         cTrimmed + TNuvraFieldOptions{foWidthShort, foIsPostIndex} + APostIndexIncludeOptions);
    FPostIndex->SetControlCaption(GetLocalizedText(cPostIndexControlCaption));
  }
  if (AMode == afmFullAddress || AMode == afmCountryRegionCity)
    FCountry = AddPart(this, naming, cCountry,
                       cSuggestedName + TNuvraFieldOptions{foWidthShort, foIsCountry} + ContinuesRowAfter(FPostIndex) +
                           ACountryIncludeOptions);
  // Region exists in every mode. Without a country (afmRegionCity, afmRegionCityStreetAddress) it
  // starts a row.
  FRegion = AddPart(this, naming, cRegion,
                    cSuggestedName + TNuvraFieldOptions{foWidthSmall, foIsRegion} + ContinuesRowAfter(FCountry) +
                        ARegionIncludeOptions);
  // City always continues the row, because the region is always added just before it.
  FCity = AddPart(this, naming, cCity,
                  cSuggestedName + TNuvraFieldOptions{foIsCity, foUniFormContinuesRow} + ACityIncludeOptions);
  // FAddress must be set before the extracted parts are added, because AddStreetAddressParts
  // captures it.
  if (AMode == afmFullAddress || AMode == afmRegionCityStreetAddress) {
    FAddress = AddPart(
        this, naming, cAddress,
        cTrimmed + TNuvraFieldOptions{foWidthLong, foIsStreetAddress, foUseSuggestions} + AAddressIncludeOptions);
    AddStreetAddressParts(ANamePrefix, ACaptionPrefix, AMacroPrefix, AMacroDescriptionsPath, AOptions);
  }
}

void TNuvraAddressFields::AddStreetAddressParts(std::string_view ANamePrefix, std::string_view ACaptionPrefix,
                                                std::string_view AMacroPrefix, std::string_view AMacroDescriptionsPath,
                                                TNuvraFieldOptions AOptions) {
  // Rebuilds the same naming the constructor used from the raw prefixes it passed on.
  const TPartNaming naming{ANamePrefix, ACaptionPrefix, AMacroPrefix, AMacroDescriptionsPath, AOptions};
  const std::array<TNuvraStringField**, 4> targets = {&FStreet, &FHouse, &FFlat, &FDetails};
  // A local copy, so the lambda captures the address field pointer by value and not this.
  TNuvraStringField* address = FAddress;
  for (std::size_t index = 0; index < targets.size(); ++index) {
    const TExtractedPart& part = cExtractedParts[index];
    // Besides the group's options, extracted parts get only foHideByDefault: no trimming, width or
    // suggestions.
    TNuvraStringField* field = AddPart(this, naming, part.Text, {foHideByDefault});
    std::string TAddressParts::*piece = part.Piece;
    // The address field is the only source. The event gets the calculated field as AField, splits
    // the address's current value and stores the chosen piece. Example: "Ленина 5, 2, 7" gives
    // Street "Ленина 5", House "2", Flat "7" and empty Details.
    field->InitCalcByEvent({address}, [address, piece](TNuvraField& AField) {
      static_cast<TNuvraStringField&>(AField).SetValue(SplitAddress(address->Value()).*piece);
    });
    *targets[index] = field;
  }
}

}  // namespace nuvra
