// TNuvraBookingWebPublic2: the occupancy matrix of the staff pages ("GetOccupyMatrix").

#include <string>

#include "cuDatePeriod.h"
#include "cuLog.h"
#include "unNuvraBookingWebPublic2.h"
#include "unOccupyMatrix.h"

namespace nuvra {

void TNuvraBookingWebPublic2::GetOccupyMatrix(TKnot& AKnot) {
  const std::string dateFrom = ParamByName("date_from");
  const std::string dateTo = ParamByName("date_to");
  WriteLog("date_from: " + dateFrom);
  WriteLog("date_to: " + dateTo);
  WriteOccupyMatrix({StayDate(dateFrom), StayDate(dateTo)}, AKnot);
}

}  // namespace nuvra
