// The personal balance of one client on accounts of 10 000 and 1 000 000 cash-box records, as a standing
// worker reads it between queries: the client's "Balance" field calculated anew (through the index of
// balances by client), beside the floor of summing every record of the cash box. The balance must not walk
// the cash box: under 0.1 ms at 1 000 000 records. Counter: the time of building the index from every record
// (as after a change of the cash box). Beside them, how a payment result looks for a repeat: the payment with a
// bank transaction identifier that no record has, searched by the cash box, against the same scan of values.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "CashboxAccount.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unPersonTables.h"
#include "unTableVarLookupField.h"

namespace {

using namespace nuvra;

constexpr int cClients = 1000;

std::string ClientID(int AClient) { return "C" + std::to_string(AClient); }

// An account of ARecordCount cash-box records in memory, as read from files: payments of 1 000 clients, one in
// five a top-up of the client's balance and the rest payments for orders with the bank's identifiers.
struct TBenchAccount {
  explicit TBenchAccount(std::int64_t ARecordCount) : RecordCount(ARecordCount) {
    TCashboxTable& cashbox = Account.Cashbox();
    std::mt19937 random(1);
    for (int client = 0; client < cClients; ++client) test::AddRecord(*ClientsTable, ClientID(client));
    cashbox.BeginLoading();
    for (std::int64_t record = 0; record < ARecordCount; ++record) {
      cashbox.AppendWithID("M" + std::to_string(record));
      cashbox.Money()->SetValue(TCurrency::FromInt(static_cast<int>(random() % 5000)));
      cashbox.Client()->ID()->SetValue(ClientID(static_cast<int>(random() % cClients)));
      if (random() % 5 != 0) {
        cashbox.Order()->ID()->SetValue("O" + std::to_string(random() % 100000));
        cashbox.ExternalSystemID()->SetValue("T" + std::to_string(record));
      }
      cashbox.Post();
    }
    cashbox.EndLoading();
    const auto start = std::chrono::steady_clock::now();
    cashbox.ClientBalance(ClientID(0));
    IndexBuildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }

  std::int64_t RecordCount;
  test::TCashboxAccount Account;
  double IndexBuildMs = 0;
};

TBenchAccount& AccountOf(std::int64_t ARecordCount) {
  static std::unique_ptr<TBenchAccount> account;
  if (!account || account->RecordCount != ARecordCount) {
    account.reset();
    account = std::make_unique<TBenchAccount>(ARecordCount);
  }
  return *account;
}

// Arg 0: cash-box records. The client's "Balance" calculated anew each time.
void ClientBalance(benchmark::State& AState) {
  TBenchAccount& account = AccountOf(AState.range(0));
  auto& clients = dynamic_cast<TClientsTable&>(*ClientsTable);
  clients.Locate(ClientID(7));
  for (auto _ : AState) {
    clients.ResetMoneyFields();
    benchmark::DoNotOptimize(clients.Balance()->Value());
  }
  AState.counters["index_build_ms"] = account.IndexBuildMs;
}

// Arg 0: cash-box records. The floor: the balance summed over every record.
void ClientBalanceScan(benchmark::State& AState) {
  TBenchAccount& account = AccountOf(AState.range(0));
  TCashboxTable& cashbox = account.Account.Cashbox();
  const TID client = ClientID(7);
  for (auto _ : AState) {
    TCurrency sum;
    for (int record = 0; record < cashbox.RecordCount(); ++record)
      if (cashbox.Client()->ID()->VariantAtRecord(record).AsString() == client &&
          cashbox.Order()->ID()->VariantAtRecord(record).AsString().empty())
        sum += cashbox.Money()->VariantAtRecord(record).AsCurrency();
    benchmark::DoNotOptimize(sum);
  }
}

// Arg 0: cash-box records. The search for a bank transaction identifier that no record has.
void PaymentByBankTransactionID(benchmark::State& AState) {
  TCashboxTable& cashbox = AccountOf(AState.range(0)).Account.Cashbox();
  for (auto _ : AState) benchmark::DoNotOptimize(cashbox.FindByExternalSystemID("BANK-NONE"));
}

// Arg 0: cash-box records. Its floor by values: every record's identifier read and compared.
void PaymentByBankTransactionIDScan(benchmark::State& AState) {
  TCashboxTable& cashbox = AccountOf(AState.range(0)).Account.Cashbox();
  for (auto _ : AState) {
    int found = -1;
    for (int record = 0; record < cashbox.RecordCount() && found < 0; ++record)
      if (cashbox.ExternalSystemID()->VariantAtRecord(record).AsString() == "BANK-NONE") found = record;
    benchmark::DoNotOptimize(found);
  }
}

BENCHMARK(ClientBalance)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClientBalanceScan)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(PaymentByBankTransactionID)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(PaymentByBankTransactionIDScan)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
