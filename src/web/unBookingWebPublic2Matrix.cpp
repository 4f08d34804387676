// TNuvraBookingWebPublic2: the occupancy matrix of the staff pages ("GetOccupyMatrix").

#include <string>

#include "cuDatePeriod.h"
#include "cuLog.h"
#include "unNuvraBookingWebPublic2.h"
#include "unOccupyMatrix.h"
#include "unWebParams.h"

namespace nuvra {

namespace {

// The date parameter AName as a moment of the matrix's period: 0 when it is no date, else that day at 12:00.
TDateTime MatrixMoment(const TCustomWebQuery& AQuery, std::string_view AName) {
  const std::string value = AQuery.ParamByName(AName);
  WriteLog(std::string(AName) + ": " + value);
  const TDateTime date = WebStrToDate(value);
  return date == 0 ? 0 : date + 0.5;
}

}  // namespace

void TNuvraBookingWebPublic2::GetOccupyMatrix(TKnot& AKnot) {
  const TDateTime start = MatrixMoment(*this, "date_from");
  const TDateTime finish = MatrixMoment(*this, "date_to");
  WriteOccupyMatrix({start, finish}, AKnot);
}

}  // namespace nuvra
