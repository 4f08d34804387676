#pragma once
// The factories that table constructors use to declare compound cells: date-and-time pairs, addresses and
// reference groups. Each creates the group under AOwner (a table or a compound cell, which owns it) and
// returns it.

#include <string_view>

#include "unAddressFields.h"
#include "unDateTimeGroup.h"
#include "unLookupFields.h"

namespace nuvra {

TNuvraDateTimeFields* AddDateTimeFields(TNuvraCustomFieldsContainer* AOwner, std::string_view ANamePrefix,
                                        std::string_view ADateCaption, std::string_view ATimeCaption,
                                        TNuvraFieldOptions AOptions = {}, TNuvraFieldOptions ADateIncludeOptions = {},
                                        TNuvraFieldOptions ATimeIncludeOptions = {});
TNuvraAddressFields* AddAddressFields(
    TNuvraCustomFieldsContainer* AOwner, TAddressFieldsMode AMode, std::string_view ANamePrefix,
    std::string_view ACaptionPrefix, std::string_view AMacroPrefix, TNuvraFieldOptions AOptions = {},
    std::string_view AMacroDescriptionsPath = {}, TNuvraFieldOptions APostIndexIncludeOptions = {},
    TNuvraFieldOptions ACountryIncludeOptions = {}, TNuvraFieldOptions ARegionIncludeOptions = {},
    TNuvraFieldOptions ACityIncludeOptions = {}, TNuvraFieldOptions AAddressIncludeOptions = {});
// ALookupResultField: the field of the referenced table whose value is shown; raises EInvalidOperation when
// missing.
TNuvraLookupField* AddLookupField(TNuvraCustomFieldsContainer* AOwner, std::string_view AName,
                                  std::string_view ACaption, TNuvraField* ALookupResultField,
                                  TNuvraFieldOptions AOptions = {});
TNuvraLookupArrField* AddLookupArrField(TNuvraCustomFieldsContainer* AOwner, std::string_view AName,
                                        std::string_view ACaption, TNuvraField* ALookupResultField,
                                        TNuvraFieldOptions AOptions = {});

}  // namespace nuvra
