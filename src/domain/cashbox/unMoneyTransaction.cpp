/*
 * Builds a money transaction stamped with the date-time object's local time, or the system clock
 * when there is none, and with the session's employee and partner when a session exists.
 */
#include "unMoneyTransaction.h"

#include "unDateTime.h"
#include "unUserSession.h"

namespace nuvra {

TMoneyTransaction UserMoneyTransaction(TCurrency AMoney, int ACashMode) {
  TMoneyTransaction transaction;
  const TDateTimeObject* clock = DateTimeObject();
  transaction.DateTime = clock != nullptr ? clock->LocalDateTime() : Now();
  if (const TUserSession* session = UserSession()) {
    transaction.UserEmployee = session->UserEmployee();
    transaction.UserPartner = session->UserPartner();
  }
  transaction.Money = AMoney;
  transaction.CashMode = ACashMode;
  return transaction;
}

}  // namespace nuvra
