/*
 * Implements the shared block's accessors over the mapped memory. State bytes 0 and 1 go through
 * atomic_ref, with acquire loads and release stores. Each state change wakes futex sleepers on the
 * first word. The text length in bytes 4-7 is assembled byte by byte, so the layout stays
 * little-endian on any host. Text and SetText touch no state byte, so a writer stores the text
 * first and then publishes it with a state change.
 */
#include "unWebMMF.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "cuException.h"
#include "cuFutex.h"

namespace nuvra {

namespace {

std::atomic_ref<std::uint8_t> StateByte(unsigned char* AMemory, std::size_t AOffset) {
  return std::atomic_ref<std::uint8_t>(*reinterpret_cast<std::uint8_t*>(AMemory + AOffset));
}

// The first word of the block (both state bytes and the unused two), on which the two sides sleep.
const std::uint32_t* StateWord(const unsigned char* AMemory) { return reinterpret_cast<const std::uint32_t*>(AMemory); }

std::uint32_t LoadStateWord(unsigned char* AMemory) {
  // The whole first word is loaded to serve as the futex compare value in AwaitServerState.
  return std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(AMemory)).load(std::memory_order_acquire);
}

}  // namespace

TWebMemoryMappedFile::TWebMemoryMappedFile(std::string_view AName) : TMemoryMappedFile(AName, BlockSize) {}

TWebMMFServerState TWebMemoryMappedFile::ServerState() const {
  return static_cast<TWebMMFServerState>(StateByte(Memory(), 0).load(std::memory_order_acquire));
}

void TWebMemoryMappedFile::SetServerState(TWebMMFServerState AValue) {
  StateByte(Memory(), 0).store(static_cast<std::uint8_t>(AValue), std::memory_order_release);
  FutexWakeAll(StateWord(Memory()));
}

bool TWebMemoryMappedFile::HandOver() {
  auto expected = static_cast<std::uint8_t>(TWebMMFServerState::wssWaitForResult);
  // The compare-exchange switches to wssTakeIt only from wssWaitForResult; on failure, expected
  // receives the state actually found.
  const bool handedOver =
      StateByte(Memory(), 0)
          .compare_exchange_strong(expected, static_cast<std::uint8_t>(TWebMMFServerState::wssTakeIt),
                                   std::memory_order_acq_rel, std::memory_order_acquire);
  // Sleepers are woken whether or not the hand-over succeeded.
  FutexWakeAll(StateWord(Memory()));
  return handedOver;
}

// The word is read before the state byte is tested, so a change made between the test and the sleep makes
// the futex return at once instead of being missed.
bool TWebMemoryMappedFile::AwaitServerState(std::initializer_list<TWebMMFServerState> AStates,
                                            std::chrono::microseconds ATimeout) const {
  using TClock = std::chrono::steady_clock;
  const auto deadline = TClock::now() + ATimeout;
  while (true) {
    const std::uint32_t word = LoadStateWord(Memory());
    if (std::find(AStates.begin(), AStates.end(), ServerState()) != AStates.end()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - TClock::now());
    // A zero or negative timeout still tests the state once before returning false.
    if (left.count() <= 0) return false;
    // After each wake-up the loop tests the state again and recomputes the time left, so an early
    // wake-up costs only another pass.
    FutexWait(StateWord(Memory()), word, left);
  }
}

TWebMMFExecutorState TWebMemoryMappedFile::ExecutorState() const {
  return static_cast<TWebMMFExecutorState>(StateByte(Memory(), 1).load(std::memory_order_acquire));
}

void TWebMemoryMappedFile::SetExecutorState(TWebMMFExecutorState AValue) {
  StateByte(Memory(), 1).store(static_cast<std::uint8_t>(AValue), std::memory_order_release);
  FutexWakeAll(StateWord(Memory()));
}

std::int32_t TWebMemoryMappedFile::TextLength() const {
  unsigned char bytes[4];
  std::memcpy(bytes, Memory() + 4, 4);
  // For example, bytes 10 00 00 00 give 16, and FF FF FF FF gives -1.
  const std::uint32_t value = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                              (static_cast<std::uint32_t>(bytes[2]) << 16) |
                              (static_cast<std::uint32_t>(bytes[3]) << 24);
  return static_cast<std::int32_t>(value);
}

std::optional<std::string> TWebMemoryMappedFile::Text() const {
  const std::int32_t length = TextLength();
  // A negative or oversized length written by the other side yields nothing, instead of a read
  // past the block.
  if (length < 0 || static_cast<std::size_t>(length) > MaxTextLength) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(Memory() + TextOffset), static_cast<std::size_t>(length));
}

void TWebMemoryMappedFile::SetText(std::string_view AText) {
  if (AText.size() > MaxTextLength)
    throw ERangeError("Text of " + std::to_string(AText.size()) + " bytes does not fit into the shared block");
  const auto length = static_cast<std::uint32_t>(AText.size());
  const unsigned char bytes[4] = {static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
                                  static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
  // The length is written before the text. The pair becomes visible as complete to the other side
  // only through a state byte stored afterwards.
  std::memcpy(Memory() + 4, bytes, 4);
  std::memcpy(Memory() + TextOffset, AText.data(), AText.size());
}

}  // namespace nuvra
