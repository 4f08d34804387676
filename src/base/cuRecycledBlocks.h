#pragma once
// TRecycledBlocks: memory blocks of one size kept after their objects are freed and handed out again, for
// small objects made and freed by the ten thousand, such as the parameters of an answer's knots.

#include <cstddef>
#include <new>
#include <vector>

namespace nuvra {

// The blocks of ABlockSize bytes a thread has freed, at most ACapacity of them, given back before the heap is
// asked. Each block is a heap block of its own, so a block freed by another thread than the one that made it
// is simply kept by that thread; a thread's blocks go back to the heap when it ends. Under the address
// sanitizer nothing is kept, so that a use after free is still found.
template <std::size_t ABlockSize, std::size_t ACapacity>
class TRecycledBlocks {
 public:
  static void* Allocate() {
    std::vector<void*>& blocks = Kept().Blocks;
    if (blocks.empty()) return ::operator new(ABlockSize);
    void* block = blocks.back();
    blocks.pop_back();
    return block;
  }

  static void Free(void* ABlock) noexcept {
    std::vector<void*>& blocks = Kept().Blocks;
    if (cKeeps && blocks.size() < ACapacity && blocks.size() < blocks.capacity()) {
      blocks.push_back(ABlock);
      return;
    }
    ::operator delete(ABlock);
  }

 private:
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool cKeeps = false;
#else
  static constexpr bool cKeeps = true;
#endif

  // A thread's kept blocks; room for all of them is reserved at once, so that keeping a block never
  // allocates.
  struct TKept {
    TKept() { Blocks.reserve(cKeeps ? ACapacity : 0); }
    ~TKept() {
      for (void* block : Blocks) ::operator delete(block);
    }
    std::vector<void*> Blocks;
  };

  static TKept& Kept() {
    thread_local TKept kept;
    return kept;
  }
};

}  // namespace nuvra
