#pragma once
// The transactions TransactionSaverLoop saves: each carries a check of its own content, so a test can tell a
// whole file from a damaged one.

#include <cstdint>
#include <memory>
#include <string>

#include "cuRandom.h"
#include "unNuvraTransaction.h"

namespace nuvra::test {

inline constexpr std::string_view cCheckedTable = "Orders";
inline constexpr std::size_t cCheckedPayloadSize = 96 * 1024;

inline std::uint64_t PayloadHash(std::string_view APayload) {
  std::uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : APayload) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

// A transaction of one "Orders.Add" action with a random payload (poorly compressible, so the write of a
// file takes a while) and its hash.
inline std::unique_ptr<TNuvraTransaction> MakeCheckedTransaction(long ASequence, const std::string& ACharNames) {
  auto transaction = TNuvraTransaction::CreateNew("TestDataBase", "NuvraApartments", "8.35");
  TKnot* action = transaction->WriteActionAdd(cCheckedTable, GenerateUniqueID());
  std::string payload(cCheckedPayloadSize, '\0');
  RandomBytes(payload.data(), payload.size());
  for (char& c : payload) c = cIDAlphabet[static_cast<unsigned char>(c) % cIDAlphabet.size()];
  action->WriteInt64("Sequence", ASequence);
  action->WriteStr("Payload", payload);
  action->WriteStr("Hash", std::to_string(PayloadHash(payload)));
  transaction->AddTableCharNameUsed(ACharNames);
  return transaction;
}

// Whether a loaded transaction is a whole checked one: its action is there and the payload matches its hash.
inline bool IsWholeCheckedTransaction(const TNuvraTransaction& ATransaction) {
  const TKnot* action = ATransaction.Data().FindKnot(std::string(cCheckedTable) + ".Add");
  if (action == nullptr || ATransaction.TransactionID().empty()) return false;
  const std::string payload = action->ReadStr("Payload");
  return payload.size() == cCheckedPayloadSize && action->ReadStr("Hash") == std::to_string(PayloadHash(payload));
}

}  // namespace nuvra::test
