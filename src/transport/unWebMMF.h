#pragma once
// TWebMemoryMappedFile: the shared block through which a front end hands a standing worker one query after
// another. Layout (little-endian): byte 0 server state, byte 1 executor state, bytes 2-3 unused, bytes 4-7
// the signed 32-bit length L of the text, then L bytes of UTF-8 text.

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "cuMemoryMappedFiles.h"

namespace nuvra {

// The front end's side of the conversation (byte 0).
enum class TWebMMFServerState : std::uint8_t {
  wssWorking = 0,
  wssWaitForResult = 1,
  wssTakeIt = 2,
  wssNeedTerminate = 3,
};

// The worker's side of the conversation (byte 1).
enum class TWebMMFExecutorState : std::uint8_t {
  wesWaitForQuery = 0,
  wesWorking = 1,
  wesReady = 2,
  wesFatalError = 3,
  wesNeedTerminate = 4,
};

// One mapping of the shared block. The state bytes are read with acquire and written with release order,
// so the text written before a state change is visible to the other process once it sees the new state.
// Every change of a state byte also wakes whoever sleeps on the block's first word (bytes 0-3) with a futex,
// so a side that waits with AwaitServerState learns of the change at once; a side that only polls the bytes,
// as the protocol allows, sees no difference.
class TWebMemoryMappedFile : public TMemoryMappedFile {
 public:
  static constexpr std::size_t BlockSize = 5242880;
  static constexpr std::size_t TextOffset = 8;
  static constexpr std::size_t MaxTextLength = BlockSize - TextOffset;  // 5242872 bytes

  explicit TWebMemoryMappedFile(std::string_view AName);

  TWebMMFServerState ServerState() const;
  void SetServerState(TWebMMFServerState AValue);
  // Hands the answer over: the server state becomes wssTakeIt, unless the front end changed it from
  // wssWaitForResult meanwhile (a wssNeedTerminate that arrived during the query stays, and false is
  // returned).
  bool HandOver();
  // Sleeps until the server state is one of AStates or ATimeout has passed; true when it is one of them.
  bool AwaitServerState(std::initializer_list<TWebMMFServerState> AStates, std::chrono::microseconds ATimeout) const;
  TWebMMFExecutorState ExecutorState() const;
  void SetExecutorState(TWebMMFExecutorState AValue);

  // The stored length L, as the block holds it (possibly out of range when the other side wrote garbage).
  std::int32_t TextLength() const;
  // The text, or nothing when L is outside 0 .. MaxTextLength.
  std::optional<std::string> Text() const;
  // Stores the text; raises ERangeError when its UTF-8 form does not fit into the block.
  void SetText(std::string_view AText);
};

}  // namespace nuvra
