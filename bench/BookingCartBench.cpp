// Choosing three rooms in the booking widget's cart ("SetItems") on the hotel of the availability benchmark
// (500 rooms, 20 offers, 100 000 / 1 000 000 orders), in-process on the loaded tables as a standing worker
// runs it: the cart text of the previous answer read, three offers of one room each chosen, the cart priced
// by a checking run (free rooms found, the living rows priced by the internet price list, all written inside
// a transaction that is then cancelled) and the answer's cart written with its scrambled text. Reports the
// median and, from the run's own samples, the 99th percentile.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "LoadedHotel.h"
#include "cuKnot.h"
#include "unBookingCart.h"
#include "unBookingCartOrder.h"

namespace {

using namespace nuvra;

// The cart text a front end carries in after "SetPeriod": the benchmark's stay and nothing chosen.
std::string PeriodCartText() {
  TCart cart;
  cart.Period = bench::BenchStay();
  return CartText(cart);
}

// One "SetItems" of offers AOffers, one room each, on the cart text ACartText; the answer's cart text.
std::string SetItems(const std::string& ACartText, const TIDs& AOffers) {
  TCart cart = ReadCart(ACartText);
  cart.Items = AOffers;
  cart.ItemCounts.assign(AOffers.size(), 1);
  const TCartOrderResult priced = CalcCartOrder(cart, false);
  cart.LivingPrice = priced.LivingPrice;
  cart.TotalPrice = priced.TotalPrice;
  TKnot answer;
  SaveCart(cart, answer);
  return answer.ReadStr("Cart");
}

// The first three offers with a room free for the stay of the cart text ACartText (fewer when there are not).
TIDs ThreeFreeOffers(const bench::TLoadedHotel& AHotel, const std::string& ACartText) {
  TIDs offers;
  for (const bench::THotelOffer& offer : AHotel.Hotel.Offers) {
    if (offers.size() == 3) break;
    try {
      SetItems(ACartText, {offer.ID});
      offers.push_back(offer.ID);
    } catch (const std::exception&) {
      // Every room of the offer is taken for the stay.
    }
  }
  return offers;
}

void SetItemsOfThreeRooms(benchmark::State& AState) {
  const bench::TLoadedHotel& hotel = bench::LoadedHotel(AState.range(0), false);
  const std::string cartText = PeriodCartText();
  const TIDs offers = ThreeFreeOffers(hotel, cartText);
  if (offers.size() < 3 || !ReadCart(SetItems(cartText, offers)).TotalPrice.has_value()) {
    AState.SkipWithError("fewer than three offers have a free room, or the cart was not priced");
    return;
  }
  std::vector<double> samples;
  for (auto _ : AState) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(SetItems(cartText, offers));
    samples.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::ranges::sort(samples);
  AState.counters["orders"] = double(hotel.OrderCount);
  AState.counters["median_us"] = samples[samples.size() / 2];
  AState.counters["p99_us"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
}
BENCHMARK(SetItemsOfThreeRooms)->Arg(100000)->Arg(1000000)->ArgName("orders")->Unit(benchmark::kMicrosecond);

}  // namespace
