#pragma once
// TMoneyTransaction: one movement of money to be written into the cash box, as the callers describe it.

#include <string>

#include "cuCurrency.h"
#include "cuDateTime.h"
#include "cuID.h"

namespace nuvra {

// A payment, an outgo or a top-up of a client's balance; fields left empty are not written.
struct TMoneyTransaction {
  TDateTime DateTime = 0;  // local date and time; becomes the record's creation moment
  TID UserEmployee;
  TID UserPartner;
  TCurrency Money;
  TCurrency MoneyCustomCurr;  // the amount in the payment currency; 0: none
  TID CurrencyType;
  TID BalanceClient;  // the client whose personal balance the record moves
  int CashMode = 0;   // "CashMode": 0 cash, 1 transfer, 2 bank card, 3 client balance, 4 loyalty card
  TID Operation;
  TIDs Subtypes;
  TID BSO;
  std::string ExternalSystemID;  // the bank's or payment service's identifier of the payment
  TID LoyaltyCard;
  std::string Notes;
};

// A movement of AMoney by ACashMode made now (local time from the worker's clock) by the session's user.
TMoneyTransaction UserMoneyTransaction(TCurrency AMoney, int ACashMode);

}  // namespace nuvra
