#pragma once
// TClientBalances: the personal balance of every client in the cash box (the sum of the records of the client
// without an order), kept beside the table so that one client's balance is read without walking the cash box.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cuCurrency.h"
#include "cuID.h"
#include "unNuvraTableRecordObserver.h"

namespace nuvra {

class TNuvraCurrencyField;
class TNuvraField;
class TNuvraTable;

// Balances by client. Attached to the cash box (which owns it) and told of every record change: a post or a
// deletion updates it in place, any other change of records (clearing, loading) rebuilds it at its next use.
// Uses the table's fields, which outlive it.
class TClientBalances final : public TNuvraTableRecordObserver {
 public:
  TClientBalances(TNuvraTable& ATable, TNuvraField& AClient, TNuvraField& AOrder, TNuvraCurrencyField& AMoney)
      : FTable(ATable), FClient(AClient), FOrder(AOrder), FMoney(AMoney) {}

  // The sum of "Money" of the client's records without an order; empty when none of them has an amount.
  TNullableCurrency Balance(const TID& AClient);
  // How many times the balances were summed from every record of the table.
  int RebuildCount() const { return FRebuildCount; }

  void RecordPosted(int ARecord) override;
  void RecordRemoved(int ARecord) override;
  void RecordsReset() override { FStale = true; }

 private:
  // What one record adds to a balance: the client's slot (-1: nothing) and the amount, when it has one.
  struct TShare {
    std::int32_t Slot = -1;
    bool HasMoney = false;
    std::int64_t Raw = 0;
  };
  // A client's balance: the sum of the amounts and how many records have one.
  struct TSum {
    std::int64_t Raw = 0;
    std::int32_t Amounts = 0;
  };

  TShare ShareOf(int ARecord);
  void Apply(const TShare& AShare, int ASign);
  void EnsureCurrent();
  void Rebuild();

  TNuvraTable& FTable;
  TNuvraField& FClient;
  TNuvraField& FOrder;
  TNuvraCurrencyField& FMoney;
  bool FStale = true;
  int FRebuildCount = 0;
  std::vector<TShare> FShares;  // by record
  std::unordered_map<TID, std::int32_t> FSlotOfClient;
  std::vector<TSum> FSums;  // by slot
};

}  // namespace nuvra
