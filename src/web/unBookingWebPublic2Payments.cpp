// TNuvraBookingWebPublic2: what the online payment service reports back: a payment received for an order
// (recorded by the booking's payments, the order answered) or a payment that failed.

#include <string>

#include "cuKnot.h"
#include "cuLog.h"
#include "unBookingCartParams.h"
#include "unBookingPayment.h"
#include "unNeedValues.h"
#include "unNuvraBookingWebPublic2.h"
#include "unNuvraTableGuards.h"
#include "unOrderLocate.h"
#include "unOrdersTable.h"

namespace nuvra {

void TNuvraBookingWebPublic2::OrderSuccessPay(TKnot& AKnot) {
  TBankPaymentRequest request;
  request.Order = ParamByName("id");
  request.BankTransactionID = ParamByName("bank_transaction_id");
  const std::string summ = ParamByName("summ");
  WriteLog("id: " + request.Order);
  WriteLog("bank_transaction_id: " + request.BankTransactionID);
  WriteLog("summ: " + summ);
  request.Amount = ReportedPaymentAmount(summ);
  const TNeedValues needValues = TNeedValues::CreateFromCommandLine(*this, "");
  TOrderLinks links;
  TBankPaymentAnswer answer;
  answer.OrderPosted = [&] { links = GetCurrentOrderLinks(); };
  answer.Order = [&] { FillCurrentOrder(true, needValues, AKnot, ""); };
  if (RecordBankPayment(request, answer)) AKnot.WriteStr("SuccessPayLink", links.SuccessPay);
}

void TNuvraBookingWebPublic2::OrderFailPay(TKnot& AKnot) {
  const std::string order = ParamByName("id");
  WriteLog("id: " + order);
  TOrdersTable& orders = Orders();
  const TNuvraTableReference reference(orders);
  const TNuvraTableReadGuard read(orders);
  LocateOrder(orders, order);
  AKnot.WriteStr("FailPayLink", GetCurrentOrderLinks().FailPay);
}

}  // namespace nuvra
