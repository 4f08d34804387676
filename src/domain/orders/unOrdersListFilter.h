#pragma once
// TOrdersListFilter: what an order must be to be listed for a staff page or a client's personal account page,
// and the orders worth testing against it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cuDateTime.h"
#include "cuID.h"

namespace nuvra {

class TOrdersTable;

// Two dates bounding a period, either of them 0 for an open end.
struct TOpenDatePeriod {
  TDateTime From = 0;
  TDateTime To = 0;

  bool IsOpen() const { return From == 0 && To == 0; }
  bool Contains(TDateTime ADate) const { return (From == 0 || ADate >= From) && (To == 0 || ADate <= To); }
  bool Overlaps(TDateTime AStart, TDateTime AFinish) const {
    return (To == 0 || AStart <= To) && (From == 0 || AFinish >= From);
  }
  // The two dates in the short date format, separated by a blank.
  std::string ToString() const;
};

// What an order must be to be listed: in one of States, holding an item, readable by the session's user,
// created on a date of Created and staying on a date of Executed (as dates), and a guest's order when Client
// is set (a client's session sees only its own orders).
struct TOrdersListFilter {
  std::vector<int> States{};
  TOpenDatePeriod Created{};
  TOpenDatePeriod Executed{};
  std::optional<TID> Client{};

  // Whether the current order of AOrders is listed. The cheap tests first: most orders of a large account
  // fail on their state.
  bool Accepts(TOrdersTable& AOrders) const;

 private:
  bool HasClient(TOrdersTable& AOrders) const;
};

// Calls AProcess under a read lock of AOrders for each order AFilter may accept, in record order, the current
// record set to it: the orders the creation index finds for the creation dates, or those the items index
// finds for the stay dates (an order listed holds an item), or, when both bound the list, those both find
// if the creation dates find fewer; every order when neither does.
void ForEachOrderToTest(TOrdersTable& AOrders, const TOrdersListFilter& AFilter, const std::function<void()>& AProcess);

}  // namespace nuvra
