#pragma once
// TNuvraAddressFields: a postal address kept in parts (post index, country, region, city, street address)
// with the street, house, flat and details extracted from the street address.

#include <cstdint>
#include <string_view>

#include "unNuvraDataCell.h"
#include "unNuvraFieldKindsText.h"

namespace nuvra {

// Which parts an address group has.
enum class TAddressFieldsMode : std::uint8_t {
  afmFullAddress,              // all nine fields
  afmCountryRegionCity,        // country, region, city
  afmRegionCity,               // region, city
  afmRegionCityStreetAddress,  // region, city, the street address and its four extracted parts
};

// A compound cell owning the string fields of an address; a part the mode leaves out is nullptr. Street,
// House, Flat and Details are calculated from Address on access.
class TNuvraAddressFields : public TNuvraCustomDataCell {
 public:
  // The include options belong to the first five fields, each united with AOptions and the field's own
  // options.
  TNuvraAddressFields(TNuvraCustomFieldsContainer* AOwner, TAddressFieldsMode AMode, std::string_view ANamePrefix,
                      std::string_view ACaptionPrefix, std::string_view AMacroPrefix, TNuvraFieldOptions AOptions = {},
                      std::string_view AMacroDescriptionsPath = {}, TNuvraFieldOptions APostIndexIncludeOptions = {},
                      TNuvraFieldOptions ACountryIncludeOptions = {}, TNuvraFieldOptions ARegionIncludeOptions = {},
                      TNuvraFieldOptions ACityIncludeOptions = {}, TNuvraFieldOptions AAddressIncludeOptions = {});

  TAddressFieldsMode Mode() const { return FMode; }
  TNuvraStringField* PostIndex() const { return FPostIndex; }
  TNuvraStringField* Country() const { return FCountry; }
  TNuvraStringField* Region() const { return FRegion; }
  TNuvraStringField* City() const { return FCity; }
  TNuvraStringField* Address() const { return FAddress; }
  TNuvraStringField* Street() const { return FStreet; }
  TNuvraStringField* House() const { return FHouse; }
  TNuvraStringField* Flat() const { return FFlat; }
  TNuvraStringField* Details() const { return FDetails; }

 private:
  // Adds Street, House, Flat and Details, each calculated from its part of the split Address.
  void AddStreetAddressParts(std::string_view ANamePrefix, std::string_view ACaptionPrefix,
                             std::string_view AMacroPrefix, std::string_view AMacroDescriptionsPath,
                             TNuvraFieldOptions AOptions);

  TAddressFieldsMode FMode;
  // Sub-nodes, owned as such; nullptr when the mode leaves the part out.
  TNuvraStringField* FPostIndex = nullptr;
  TNuvraStringField* FCountry = nullptr;
  TNuvraStringField* FRegion = nullptr;
  TNuvraStringField* FCity = nullptr;
  TNuvraStringField* FAddress = nullptr;
  TNuvraStringField* FStreet = nullptr;
  TNuvraStringField* FHouse = nullptr;
  TNuvraStringField* FFlat = nullptr;
  TNuvraStringField* FDetails = nullptr;
};

}  // namespace nuvra
