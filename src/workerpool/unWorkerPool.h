#pragma once
// TWorkerPool: the standing workers a front end keeps, one per worker key (account and the keys a worker
// takes on its command line), started on first use, stopped when idle or when room is needed.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "unStandingWorker.h"

namespace nuvra {

// What a worker is started for: the worker reads the account, the API key, the session and the language
// from its command line once, so queries with other values need another worker.
struct TWorkerKey {
  std::string Account;
  std::string ApiKey;
  std::string Session;
  std::string Language;

  auto operator<=>(const TWorkerKey&) const = default;
  // "db=", and "apikey=", "session=", "lang=" for the values that are set.
  std::vector<std::string> CommandLineKeys() const;
};

struct TWorkerPoolOptions {
  std::string Program;                       // the worker program
  std::string BlockPrefix = "NuvraGateway";  // block names are this, the pool's pid and a number
  std::size_t MaxWorkers = 8;                // live workers at most
  std::chrono::milliseconds IdleTime{std::chrono::minutes(5)};
  std::chrono::milliseconds QueryTimeout{std::chrono::seconds(60)};  // includes a new worker's start-up
};

// Thread-safe. Queries for one key are served one at a time in the order they arrived; queries for other
// keys run at the same time on their own workers. At most MaxWorkers worker processes live at any moment: a
// worker being stopped counts until it has ended. A worker whose answer is anything but wakReady is
// dropped after that answer, and the next query for its key starts a new one; no query is ever run twice.
class TWorkerPool {
 public:
  explicit TWorkerPool(TWorkerPoolOptions AOptions);
  ~TWorkerPool();  // stops every worker
  TWorkerPool(const TWorkerPool&) = delete;
  TWorkerPool& operator=(const TWorkerPool&) = delete;

  // Runs one query text on the key's worker. When MaxWorkers run and none is idle, waits for one at most
  // the query time-out and answers wakNoAnswer "no worker free".
  TWorkerAnswer Ask(const TWorkerKey& AKey, std::string_view AQuery);
  // Stops the workers that served no query for IdleTime.
  void StopIdleWorkers();
  // Stops every worker that is not serving a query; those that are stop after their answer. New queries
  // are refused from then on.
  void StopAll();

 private:
  struct TSlot;
  using TLock = std::unique_lock<std::mutex>;

  std::shared_ptr<TSlot> TakeTurn(TLock& ALock, const TWorkerKey& AKey);
  void EndTurn(TLock& ALock, const TWorkerKey& AKey, TSlot& ASlot);
  bool MakeRoom(TLock& ALock, std::chrono::steady_clock::time_point ADeadline);
  std::unique_ptr<TStandingWorker> StartWorker(const TWorkerKey& AKey);
  void StopWorkers(TLock& ALock, std::vector<std::unique_ptr<TStandingWorker>>& AWorkers);
  std::size_t CountLiveWorkers() const;  // under the lock; the workers being stopped included

  const TWorkerPoolOptions FOptions;
  std::mutex FMutex;
  std::condition_variable FWorkerFreed;
  std::map<TWorkerKey, std::shared_ptr<TSlot>> FSlots;
  std::uint64_t FBlockCount = 0;
  std::size_t FEnding = 0;  // workers taken out of their slots and not yet ended
  bool FStopped = false;
};

}  // namespace nuvra
