#pragma once
// The interface through which the storage engine reads the account's general values (numbered settings
// texts). The database registers its general-values table here once it is open.

#include <string>
#include <string_view>

namespace nuvra {

// Reads general values by key. Ownership: the registering layer owns the source and removes it before
// freeing it.
class TGeneralValuesSource {
 public:
  virtual ~TGeneralValuesSource() = default;
  // The text stored under AKey ("87", "1007", ...), or empty when there is none.
  virtual std::string GetValues(std::string_view AKey) = 0;
};

// The registered source, or nullptr.
TGeneralValuesSource* GeneralValuesSource();
// Registers (or, with nullptr, removes) the source.
void SetGeneralValuesSource(TGeneralValuesSource* ASource);
// The text of general value AKey through the registered source; empty without a source.
std::string GeneralValue(std::string_view AKey);

}  // namespace nuvra
