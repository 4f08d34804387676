#pragma once
// Reading the person values a request gives: every key after a prefix, a key present with an empty value
// counting as given.

#include <string_view>

#include "unPersonValues.h"

namespace nuvra {

class TCustomWebQuery;

// The person values of the request AQuery, each key after APrefix; a key present with an empty value counts
// as given. A date that does not read is refused ("Дата \"%1\" имеет неправильный формат.").
TPersonValues CreateFromParams(const TCustomWebQuery& AQuery, std::string_view APrefix);

}  // namespace nuvra
