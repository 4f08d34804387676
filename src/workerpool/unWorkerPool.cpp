#include "unWorkerPool.h"

#include <unistd.h>

#include <utility>

#include "cuScopeGuard.h"

namespace nuvra {

using TClock = std::chrono::steady_clock;

// The worker of one key and the line of queries waiting for it: tickets are drawn in arrival order and
// served in that order.
struct TWorkerPool::TSlot {
  std::unique_ptr<TStandingWorker> Worker;
  std::uint64_t NextTicket = 0;
  std::uint64_t Serving = 0;
  bool Busy = false;
  TClock::time_point LastUsed = TClock::now();
  std::condition_variable Turn;

  bool Waiting() const { return NextTicket != Serving; }
};

namespace {

constexpr std::chrono::seconds cStopTimeout{2};

}  // namespace

std::vector<std::string> TWorkerKey::CommandLineKeys() const {
  std::vector<std::string> keys = {"db=" + Account};
  if (!ApiKey.empty()) keys.push_back("apikey=" + ApiKey);
  if (!Session.empty()) keys.push_back("session=" + Session);
  if (!Language.empty()) keys.push_back("lang=" + Language);
  return keys;
}

TWorkerPool::TWorkerPool(TWorkerPoolOptions AOptions) : FOptions(std::move(AOptions)) {}

TWorkerPool::~TWorkerPool() { StopAll(); }

TWorkerAnswer TWorkerPool::Ask(const TWorkerKey& AKey, std::string_view AQuery) {
  const auto deadline = TClock::now() + FOptions.QueryTimeout;
  TLock lock(FMutex);
  if (FStopped) return {TWorkerAnswerKind::wakNoAnswer, "the gateway is stopping"};
  const std::shared_ptr<TSlot> slot = TakeTurn(lock, AKey);
  const TScopeExit endTurn([&] { EndTurn(lock, AKey, *slot); });
  if (!slot->Worker) {
    if (!MakeRoom(lock, deadline)) return {TWorkerAnswerKind::wakNoAnswer, "no worker free"};
    slot->Worker = StartWorker(AKey);
  }
  TStandingWorker& worker = *slot->Worker;
  lock.unlock();
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now());
  TWorkerAnswer answer = worker.Ask(AQuery, std::max(left, std::chrono::milliseconds(1)));
  std::vector<std::unique_ptr<TStandingWorker>> dropped;
  lock.lock();
  if (!worker.Usable()) dropped.push_back(std::move(slot->Worker));
  StopWorkers(lock, dropped);
  return answer;
}

// Draws a ticket for the key and waits until it is served; the slot is then busy.
std::shared_ptr<TWorkerPool::TSlot> TWorkerPool::TakeTurn(TLock& ALock, const TWorkerKey& AKey) {
  std::shared_ptr<TSlot>& entry = FSlots[AKey];
  if (!entry) entry = std::make_shared<TSlot>();
  std::shared_ptr<TSlot> slot = entry;
  const std::uint64_t ticket = slot->NextTicket++;
  slot->Turn.wait(ALock, [&] { return slot->Serving == ticket; });
  slot->Busy = true;
  return slot;
}

// Hands the key's worker to the next query in line; a slot without worker and without queries is dropped.
void TWorkerPool::EndTurn(TLock& ALock, const TWorkerKey& AKey, TSlot& ASlot) {
  if (!ALock.owns_lock()) ALock.lock();
  ASlot.Busy = false;
  ASlot.LastUsed = TClock::now();
  ++ASlot.Serving;
  ASlot.Turn.notify_all();
  FWorkerFreed.notify_all();
  if (!ASlot.Worker && !ASlot.Waiting()) FSlots.erase(AKey);
}

// Makes room for one more worker: while MaxWorkers run, the least recently used idle one is stopped; when
// all of them are serving, waits for one to finish. False when the deadline passed first.
bool TWorkerPool::MakeRoom(TLock& ALock, TClock::time_point ADeadline) {
  while (CountLiveWorkers() >= FOptions.MaxWorkers) {
    TSlot* victim = nullptr;
    for (auto& [key, slot] : FSlots)
      if (slot->Worker && !slot->Busy && !slot->Waiting() && (!victim || slot->LastUsed < victim->LastUsed))
        victim = slot.get();
    if (victim) {
      std::vector<std::unique_ptr<TStandingWorker>> stopped;
      stopped.push_back(std::move(victim->Worker));
      StopWorkers(ALock, stopped);
      continue;
    }
    if (FWorkerFreed.wait_until(ALock, ADeadline) == std::cv_status::timeout) return false;
  }
  return true;
}

std::unique_ptr<TStandingWorker> TWorkerPool::StartWorker(const TWorkerKey& AKey) {
  const std::string block =
      FOptions.BlockPrefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(++FBlockCount);
  return std::make_unique<TStandingWorker>(FOptions.Program, AKey.CommandLineKeys(), block);
}

void TWorkerPool::StopIdleWorkers() {
  std::vector<std::unique_ptr<TStandingWorker>> stopped;
  TLock lock(FMutex);
  {
    const auto now = TClock::now();
    for (auto it = FSlots.begin(); it != FSlots.end();) {
      TSlot& slot = *it->second;
      if (slot.Busy || slot.Waiting() || now - slot.LastUsed < FOptions.IdleTime) {
        ++it;
        continue;
      }
      if (slot.Worker) stopped.push_back(std::move(slot.Worker));
      it = FSlots.erase(it);
    }
  }
  StopWorkers(lock, stopped);
}

void TWorkerPool::StopAll() {
  std::vector<std::unique_ptr<TStandingWorker>> stopped;
  TLock lock(FMutex);
  FStopped = true;
  for (auto& [key, slot] : FSlots)
    if (slot->Worker && !slot->Busy) stopped.push_back(std::move(slot->Worker));
  FWorkerFreed.notify_all();
  StopWorkers(lock, stopped);
}

// Stops the workers outside the pool's lock (a worker may take a moment to end); until they have ended they
// count as live, so the pool never has more than MaxWorkers processes.
void TWorkerPool::StopWorkers(TLock& ALock, std::vector<std::unique_ptr<TStandingWorker>>& AWorkers) {
  if (AWorkers.empty()) return;
  FEnding += AWorkers.size();
  ALock.unlock();
  for (auto& worker : AWorkers) worker->Stop(cStopTimeout);
  ALock.lock();
  FEnding -= AWorkers.size();
  AWorkers.clear();
  FWorkerFreed.notify_all();
}

std::size_t TWorkerPool::CountLiveWorkers() const {
  std::size_t count = FEnding;
  for (const auto& [key, slot] : FSlots) count += slot->Worker ? 1 : 0;
  return count;
}

}  // namespace nuvra
