/*
 * Each creator forwards its arguments to the matching compound cell constructor and returns the
 * raw pointer from new. The constructors do all the field building, and any exception comes from
 * them. The cell gets AOwner at construction, and per the header the owner owns it, so callers
 * keep the pointer only to reach the sub-fields.
 */
#include "unCompoundFieldFactories.h"

namespace nuvra {

TNuvraDateTimeFields* AddDateTimeFields(TNuvraCustomFieldsContainer* AOwner, std::string_view ANamePrefix,
                                        std::string_view ADateCaption, std::string_view ATimeCaption,
                                        TNuvraFieldOptions AOptions, TNuvraFieldOptions ADateIncludeOptions,
                                        TNuvraFieldOptions ATimeIncludeOptions) {
  // Both sub-fields get AOptions; the date field adds ADateIncludeOptions and the time field adds
  // ATimeIncludeOptions.
  return new TNuvraDateTimeFields(AOwner, ANamePrefix, ADateCaption, ATimeCaption, AOptions, ADateIncludeOptions,
                                  ATimeIncludeOptions);
}

TNuvraAddressFields* AddAddressFields(TNuvraCustomFieldsContainer* AOwner, TAddressFieldsMode AMode,
                                      std::string_view ANamePrefix, std::string_view ACaptionPrefix,
                                      std::string_view AMacroPrefix, TNuvraFieldOptions AOptions,
                                      std::string_view AMacroDescriptionsPath,
                                      TNuvraFieldOptions APostIndexIncludeOptions,
                                      TNuvraFieldOptions ACountryIncludeOptions,
                                      TNuvraFieldOptions ARegionIncludeOptions, TNuvraFieldOptions ACityIncludeOptions,
                                      TNuvraFieldOptions AAddressIncludeOptions) {
  // The five include options go, in order, to post index, country, region, city and address, as in
  // the constructor.
  return new TNuvraAddressFields(AOwner, AMode, ANamePrefix, ACaptionPrefix, AMacroPrefix, AOptions,
                                 AMacroDescriptionsPath, APostIndexIncludeOptions, ACountryIncludeOptions,
                                 ARegionIncludeOptions, ACityIncludeOptions, AAddressIncludeOptions);
}

// Throws from the constructor before either sub-field is added when ALookupResultField is null or
// has no table.
TNuvraLookupField* AddLookupField(TNuvraCustomFieldsContainer* AOwner, std::string_view AName,
                                  std::string_view ACaption, TNuvraField* ALookupResultField,
                                  TNuvraFieldOptions AOptions) {
  // The factory takes ALookupResultField before AOptions, but the constructor takes it after, so
  // the arguments are reordered here.
  return new TNuvraLookupField(AOwner, AName, ACaption, AOptions, ALookupResultField);
}

TNuvraLookupArrField* AddLookupArrField(TNuvraCustomFieldsContainer* AOwner, std::string_view AName,
                                        std::string_view ACaption, TNuvraField* ALookupResultField,
                                        TNuvraFieldOptions AOptions) {
  // Leaves AKeyName at its default, so the references are always named AName + "IDs".
  return new TNuvraLookupArrField(AOwner, AName, ACaption, AOptions, ALookupResultField);
}

}  // namespace nuvra
