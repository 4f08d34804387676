#include "unGeneralValuesSource.h"

namespace nuvra {

namespace {
TGeneralValuesSource* GSource = nullptr;
}  // namespace

TGeneralValuesSource* GeneralValuesSource() { return GSource; }

void SetGeneralValuesSource(TGeneralValuesSource* ASource) { GSource = ASource; }

}  // namespace nuvra
