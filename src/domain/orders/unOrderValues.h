#pragma once
// TOrderValues: the order values a request may set (the state, the customer, the agent, the amount, the
// notes, the marks), each group with the flag that says it was given, so that only what the request names is
// written; and the edit of an order with them.

#include <string>

#include "cuCurrency.h"
#include "cuID.h"
#include "unEnumSet.h"

namespace nuvra {

class TOrdersTable;

enum class TOrderValuesFlag { ovState, ovCustomer, ovPromouter, ovSumm, ovNotes, ovMarks };
using TOrderValuesFlags = TEnumSet<TOrderValuesFlag, 6>;

// The order values of one request.
struct TOrderValues {
  TOrderValuesFlags SetValues;
  int State = 0;
  TID Customer;
  TID PromouterEmployee;
  TID PromouterPartner;
  TID PromouterClient;
  TCurrency Summ;
  std::string SummText;  // the amount as the request gave it
  std::string Notes;
  TIDs Marks;
  TIDs IncludeMarks;
  TIDs ExcludeMarks;

  // Refuses values that would write nonsense: an amount text that does not read as an amount, a state that is no
  // order state, a customer or an agent that is not in its table.
  void Check() const;
  // Writes the given values into the current order of AOrders, which is being edited. A new amount that
  // differs from the order's price replaces its living rows by one row at that price and sets price list -1.
  void ApplyForCurrent(TOrdersTable& AOrders) const;
};

// Locates AOrder, applies AValues to it and posts it, after AValues.Check; nothing is written on failure.
void EditOrder(const TID& AOrder, const TOrderValues& AValues);

}  // namespace nuvra
