/*
 * Constructs TIDObject, hashing the stored identifier once so that lookups compare hashes first.
 */
#include "cuIDObject.h"

#include <utility>

namespace nuvra {

TIDObject::TIDObject(TID AID) : FID(std::move(AID)), FIDHash(nuvra::IDHash(FID)) {}

}  // namespace nuvra
