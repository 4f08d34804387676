/*
 * Builds the process-wide table registry on the first call and returns that same object on every
 * later call.
 */
#include "unTableSchema.h"

#include "unDaysTable.h"
#include "unGenTable.h"
#include "unGeneralValuesTable.h"
#include "unLogTable.h"
#include "unWebBookingTable.h"

namespace nuvra {

TNuvraTableDescriptors& TableDescriptors() {
  // The lambda installs the five engine table classes exactly once, when the static is
  // initialized.
  static TNuvraTableDescriptors tables = [] {
    TNuvraTableDescriptors result;
    InstallGeneralValuesTableClass(result);
    InstallGenTableClass(result);
    InstallDaysTableClass(result);
    InstallLogTableClass(result);
    InstallWebBookingTableClass(result);
    return result;
  }();
  return tables;
}

}  // namespace nuvra
