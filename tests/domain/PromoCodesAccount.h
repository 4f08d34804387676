#pragma once
// The fixture of the promo-code tests: the orders account with the promo codes, their templates and rules
// and the agents referenced, a fixed clock and a random source the test drives.

#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "OrdersTableAccount.h"
#include "cuCurrency.h"
#include "unDateTime.h"
#include "unPromoCodeRulesTable.h"
#include "unPromoCodeTemplatesTable.h"
#include "unPromoCodesTable.h"

namespace nuvra::test {

// A clock fixed at 2026-03-08 09:30.
class TPromoCodesClock : public TDateTimeObject {
 public:
  TDateTime LocalDateTime() const override { return EncodeDateTime(2026, 3, 8, 9, 30, 0, 0); }
};

// The random draws of generated codes: the queued numbers first (each taken modulo the limit), then 0.
class TQueuedRandom {
 public:
  TQueuedRandom() {
    SetPromoCodeRandomSource([this](std::uint32_t ALimit) {
      ++Draws;
      if (FQueue.empty()) return std::uint32_t(0);
      const std::uint32_t value = FQueue.front() % ALimit;
      FQueue.pop_front();
      return value;
    });
  }
  ~TQueuedRandom() { SetPromoCodeRandomSource({}); }
  TQueuedRandom(const TQueuedRandom&) = delete;
  TQueuedRandom& operator=(const TQueuedRandom&) = delete;

  void Queue(std::vector<std::uint32_t> AValues) { FQueue.insert(FQueue.end(), AValues.begin(), AValues.end()); }
  int Draws = 0;

 private:
  std::deque<std::uint32_t> FQueue;
};

inline TCurrency Money(std::string_view AText) { return StrToCurrency(AText); }

class TPromoCodesAccount {
 public:
  TPromoCodesAccount() {
    for (TNuvraTable* table : {PromoCodesTable, PromoCodeTemplatesTable, PromoCodeRulesTable, PromoutersTable,
                               ServicesTable, OrderServicesTable})
      FReferences.push_back(std::make_unique<TNuvraTableReference>(*table));
  }
  TPromoCodesTable& Codes() { return dynamic_cast<TPromoCodesTable&>(*PromoCodesTable); }
  TPromoCodeTemplatesTable& Templates() { return dynamic_cast<TPromoCodeTemplatesTable&>(*PromoCodeTemplatesTable); }
  TPromoCodeRulesTable& Rules() { return dynamic_cast<TPromoCodeRulesTable&>(*PromoCodeRulesTable); }
  TOrdersTable& Orders() { return FOrders.Orders(); }

 private:
  TPromoCodesClock FClock;
  TOrdersTableAccount FOrders;
  std::vector<std::unique_ptr<TNuvraTableReference>> FReferences;
};

}  // namespace nuvra::test
