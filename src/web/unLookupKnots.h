#pragma once
// A record's reference in results: the identifier it holds and the name of the record it names.

#include <string_view>

namespace nuvra {

class TKnot;
class TNuvraTableVarLookupField;

// When ALookup of the current record is set: its identifier as AIDName and the named record's name as
// ANameName.
void WriteLookupWhenSet(TKnot& AKnot, TNuvraTableVarLookupField& ALookup, std::string_view AIDName,
                        std::string_view ANameName);

}  // namespace nuvra
