/*
 * Keeps every client's balance up to date without rescanning the cash box: the share each record
 * adds (client slot and raw amount) is stored by record index, so a post or deletion takes the old
 * share off and puts the new one on. Balance calls EnsureCurrent first, which sums every record
 * anew when the index is stale or its count differs from the table's. Slots are never freed, so a
 * client whose records are all gone keeps a slot with zero amounts.
 */
#include "unClientBalances.h"

#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraTable.h"

namespace nuvra {

TNullableCurrency TClientBalances::Balance(const TID& AClient) {
  if (AClient.empty()) return std::nullopt;
  EnsureCurrent();
  const auto found = FSlotOfClient.find(AClient);
  // Amounts counts records that carry an amount, so a client with only null amounts, or whose
  // records were all removed, reads as empty rather than zero.
  if (found == FSlotOfClient.end() || FSums[found->second].Amounts == 0) return std::nullopt;
  return TCurrency::FromRaw(FSums[found->second].Raw);
}

TClientBalances::TShare TClientBalances::ShareOf(int ARecord) {
  TShare share;
  const TID client = FClient.VariantAtRecord(ARecord).AsString();
  // A record without a client or with an order keeps Slot -1, so Apply ignores it.
  if (client.empty() || !FOrder.VariantAtRecord(ARecord).AsString().empty()) return share;
  // An unseen client gets the next slot index, and its sum is appended in step so FSums stays
  // indexed by slot.
  const auto [slot, added] = FSlotOfClient.try_emplace(client, static_cast<std::int32_t>(FSums.size()));
  if (added) FSums.emplace_back();
  share.Slot = slot->second;
  const TVariant money = FMoney.VariantAtRecord(ARecord);
  share.HasMoney = !money.IsNull();
  if (share.HasMoney) share.Raw = money.AsCurrency().Raw();
  return share;
}

void TClientBalances::Apply(const TShare& AShare, int ASign) {
  if (AShare.Slot < 0 || !AShare.HasMoney) return;
  TSum& sum = FSums[AShare.Slot];
  // ASign -1 undoes a share counted earlier, on both the raw total and the count of amounts.
  sum.Raw += ASign * AShare.Raw;
  sum.Amounts += ASign;
}

void TClientBalances::RecordPosted(int ARecord) {
  if (FStale) return;
  const auto known = static_cast<int>(FShares.size());
  // A post past the end means records were appended unannounced (5 shares known, record 7 posted),
  // so the index is marked stale and rebuilt at the next read.
  if (ARecord > known) {
    FStale = true;
    return;
  }
  // Equal to the count: a new record is appended; otherwise an edited record's old share is taken
  // off before its new one is added.
  if (ARecord == known)
    FShares.emplace_back();
  else
    Apply(FShares[ARecord], -1);
  FShares[ARecord] = ShareOf(ARecord);
  Apply(FShares[ARecord], 1);
}

void TClientBalances::RecordRemoved(int ARecord) {
  // A record appended and never posted was never counted.
  if (FStale || ARecord >= static_cast<int>(FShares.size())) return;
  Apply(FShares[ARecord], -1);
  // Erasing shifts the later shares down one index, in step with the table's renumbering.
  FShares.erase(FShares.begin() + ARecord);
}

// Records not told one by one (a record being appended, values set without a post) show as a count that
// differs from the records counted.
void TClientBalances::EnsureCurrent() {
  if (FStale || static_cast<int>(FShares.size()) != FTable.RecordCount()) Rebuild();
}

void TClientBalances::Rebuild() {
  FShares.clear();
  FSlotOfClient.clear();
  FSums.clear();
  for (TNuvraField* field : {&FClient, &FOrder, static_cast<TNuvraField*>(&FMoney)}) field->BeforeAllValuesAccess();
  const int count = FTable.RecordCount();
  FShares.reserve(count);
  for (int record = 0; record < count; ++record) {
    FShares.push_back(ShareOf(record));
    Apply(FShares.back(), 1);
  }
  FStale = false;
  // Feeds RebuildCount.
  ++FRebuildCount;
}

}  // namespace nuvra
