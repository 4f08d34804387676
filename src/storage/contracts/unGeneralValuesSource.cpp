/*
 * Keeps the registered source in an unowned global pointer. GeneralValue reads through it and
 * returns an empty string while none is registered.
 */
#include "unGeneralValuesSource.h"

namespace nuvra {

namespace {
TGeneralValuesSource* GSource = nullptr;
}  // namespace

TGeneralValuesSource* GeneralValuesSource() { return GSource; }

void SetGeneralValuesSource(TGeneralValuesSource* ASource) { GSource = ASource; }

std::string GeneralValue(std::string_view AKey) {
  return GSource == nullptr ? std::string() : GSource->GetValues(AKey);
}

}  // namespace nuvra
