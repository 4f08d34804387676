// The second-generation booking widget's stateless chain on the hotel of the availability benchmark (500
// rooms, 20 offers, 100 000 / 1 000 000 orders), in-process on the loaded tables as a standing worker runs it:
// the free offers of a three-night stay ("GetAccessibleItems2"), a temporary order of the first free offer
// ("CreateTemporaryOrder2", priced by the internet price list and saved), its confirmation ("ConfirmOrder2",
// saved) and the payment service's report of its price ("OrderSuccessPay": the order and the cash-box payment
// saved in one transaction file, the answer with the order's values). Each answer knot is rendered as the
// worker renders it. After each chain, outside the measured time, the order is cancelled so that every chain
// sees the same free rooms. Reports the median and the 99th percentile of each step and of the whole chain
// from the run's own samples, beside the floor of its three crash-safe saves in the same folder.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LoadedHotel.h"
#include "cuDateTime.h"
#include "cuException.h"
#include "cuKnot.h"
#include "cuSafeFileSave.h"
#include "unDomainTableVars.h"
#include "unNuvraBookingWebPublic2.h"
#include "unNuvraTableGuards.h"
#include "unOrderLocate.h"
#include "unOrdersTable.h"

namespace {

using namespace nuvra;
using Clock = std::chrono::steady_clock;

// The worker's executor, one command run into an answer knot that is then rendered.
class TChainQuery : public TNuvraBookingWebPublic2 {
 public:
  using TNuvraBookingWebPublic2::TNuvraBookingWebPublic2;
  // Runs ACommand; the rendered answer's length lands in ABytes.
  void Run(const std::string& ACommand, TKnot& AKnot, std::size_t& ABytes) {
    std::vector<std::string> lines;
    ExecuteCommand(ACommand, AKnot, lines);
    ABytes += AKnot.AsText().size();
  }
};

// The answer knot of one command with AParams, and the time it took.
struct TStep {
  std::unique_ptr<TKnot> Answer = std::make_unique<TKnot>("Result");
  double Microseconds = 0;
};

TStep Ask(const std::string& ACommand, std::vector<std::string> AParams, std::size_t& ABytes) {
  AParams.insert(AParams.begin(), "command=" + ACommand);
  TStep step;
  step.Answer->SetTreeStyle({TKnotStyle::nsNoIndents, TKnotStyle::nsNoReturns});
  const auto start = Clock::now();
  TChainQuery query(AParams);
  query.Run(ACommand, *step.Answer, ABytes);
  step.Microseconds = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  return step;
}

// The booking settings the chain needs: a guest confirms without an online account.
void AllowGuestConfirmation() {
  TNuvraTable& settings = *WebBookingTable;
  static const TNuvraTableReference reference(settings);
  const TNuvraTableUpdateGuard update(settings, false);
  if (settings.RecordCount() == 0)
    settings.Append();
  else {
    settings.SetCurrentRecordIndex(0);
    settings.Edit();
  }
  settings.FindField("AuthMode")->SetAsVariant(TVariant(1));
  settings.FindField("SuccessPayLink")->SetAsVariant(TVariant(std::string("https://shop.example/paid?order={ID}")));
  settings.Post();
}

// Cancels AOrder, so its room is free again for the next chain.
void CancelOrder(const TID& AOrder) {
  EditOrder(AOrder, [](TOrdersTable& AOrders) { AOrders.State()->SetValue(osCancelled); });
}

std::string DateParam(TDateTime AMoment) { return FormatDateTime("yyyy-mm-dd", AMoment); }

double Percentile(std::vector<double> ASamples, int APercent) {
  std::ranges::sort(ASamples);
  return ASamples[std::min(ASamples.size() - 1, ASamples.size() * APercent / 100)];
}

void StatelessChain(benchmark::State& AState) {
  const bench::TLoadedHotel& hotel = bench::LoadedHotel(AState.range(0), false);
  AllowGuestConfirmation();
  const TDateTimePeriod stay = bench::BenchStay();
  const std::vector<std::string> period = {"date_from=" + DateParam(stay.Start), "date_to=" + DateParam(stay.Finish)};
  std::map<std::string, std::vector<double>> samples;
  std::size_t bytes = 0;
  std::int64_t chain = 0;
  static std::int64_t payment = 0;  // bank identifiers stay unique over every run of the process
  for (auto _ : AState) {
    const TStep offers = Ask("GetAccessibleItems2", period, bytes);
    const TKnot* items = offers.Answer->FindKnot("Items");
    if (items == nullptr || items->KnotCount() == 0) {
      AState.SkipWithError("no offer is free for the stay");
      return;
    }
    std::vector<std::string> choice = period;
    choice.push_back("item_" + static_cast<const TKnot*>(items->FirstSub())->ReadStr("ID") + "=1");
    const TStep created = Ask("CreateTemporaryOrder2", choice, bytes);
    const std::string order = created.Answer->FindKnot("Order")->ReadStr("CreatedOrder");
    const TStep confirmed = Ask("ConfirmOrder2", {"order=" + order}, bytes);
    const std::string price = created.Answer->FindKnot("Order")->ReadStr("TotalPrice");
    const TStep paid =
        Ask("OrderSuccessPay", {"id=" + order, "bank_transaction_id=BANK" + std::to_string(++payment), "summ=" + price},
            bytes);
    if (!paid.Answer->HasParam("SuccessPayLink")) {
      AState.SkipWithError("the payment was not recorded");
      return;
    }
    ++chain;
    samples["1_offers_us"].push_back(offers.Microseconds);
    samples["2_create_us"].push_back(created.Microseconds);
    samples["3_confirm_us"].push_back(confirmed.Microseconds);
    samples["4_pay_us"].push_back(paid.Microseconds);
    samples["chain_us"].push_back(offers.Microseconds + created.Microseconds + confirmed.Microseconds +
                                  paid.Microseconds);
    AState.PauseTiming();
    CancelOrder(order);
    AState.ResumeTiming();
  }
  AState.counters["orders"] = double(hotel.OrderCount);
  AState.counters["answer_bytes"] = double(bytes) / double(std::max<std::int64_t>(chain, 1));
  for (const auto& [name, values] : samples) {
    AState.counters[name + "_median"] = Percentile(values, 50);
    AState.counters[name + "_p99"] = Percentile(values, 99);
  }
}
BENCHMARK(StatelessChain)->Arg(100000)->Arg(1000000)->ArgName("orders")->Unit(benchmark::kMillisecond);

// The floor of the chain's saving: three transaction-sized files (2 KB) saved crash-safely, one after the
// other, into the folder the chain saves into (each flushed to disk and moved into place, as the three steps
// that change the account save theirs).
void ThreeSafeSaves(benchmark::State& AState) {
  const std::string folder = bench::LoadedHotel(AState.range(0), false).Account.Folder();
  const std::string bytes(2048, 'x');
  static std::int64_t file = 0;
  for (auto _ : AState)
    for (int save = 0; save < 3; ++save)
      SaveNewFile(
          folder, bytes, 0664, [] { return "floor" + std::to_string(++file) + ".floor"; },
          std::chrono::milliseconds(1));
}
BENCHMARK(ThreeSafeSaves)->Arg(100000)->ArgName("orders")->Unit(benchmark::kMillisecond);

}  // namespace
