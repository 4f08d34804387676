#pragma once
// The synthetic hotel of the booking benchmarks loaded into the worker's tables as a standing worker holds
// it, optionally with an SQLite copy of it beside them.

#include <cstdint>
#include <memory>

#include "HotelGenerator.h"
#include "OccupancyAccount.h"
#include "SqliteHotel.h"
#include "cuDatePeriod.h"
#include "unNuvraTable.h"

namespace nuvra::bench {

// The hotel of AOrderCount orders in the process-wide tables (the orders as read from files, without a
// transaction): categories with a year's day prices each, rooms, one booking offer per category; and the
// process's resident memory before and after the tables were filled (the generated hotel and the SQLite
// copy are made before).
struct TLoadedHotel {
  TLoadedHotel(std::int64_t AOrderCount, bool AWithSqlite);

  std::int64_t OrderCount;
  THotel Hotel;
  test::TOccupancyAccount Account;
  TNuvraTableReference Prices;
  TNuvraTableReference Offers;
  std::unique_ptr<TSqliteHotel> Sqlite;  // null without the SQLite copy
  std::int64_t ResidentBeforeBytes = 0;
  std::int64_t ResidentLoadedBytes = 0;

 private:
  void LoadRoomsAndPrices();
  void LoadOrders();
};

// The hotel of AOrderCount orders, with its SQLite copy when AWithSqlite; made again only when the count
// changes (the tables are process-wide: the previous hotel goes first).
TLoadedHotel& LoadedHotel(std::int64_t AOrderCount, bool AWithSqlite);

// The stay the benchmarks ask for: three nights a month from today, arriving at 14:00 and leaving at 12:00.
TDateTimePeriod BenchStay();

}  // namespace nuvra::bench
