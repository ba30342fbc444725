// Where surfaces' pixels live. A frame touches a few hundred kilobytes of several surfaces
// after the game has slept; on 4 KiB pages each row it reaches costs a page walk through
// memory the sleep pushed out of the caches. Pixel memory of 64 KiB and more therefore goes on
// transparent huge pages where the kernel offers them: up to one huge page, it is carved in
// 4 KiB steps out of shared 2 MiB chunks (a 640x480 back buffer and two 320x240 layers share
// one; each block starts a few cache lines into its first step), and anything larger gets a
// mapping of its own. Smaller memory, memory the chunks cannot take, and all of it where huge
// pages are off, comes from the ordinary heap.
#pragma once

#include <bitset>
#include <cstddef>
#include <mutex>

#include "platform/pixel_buffer.h"

namespace vorn::plat::detail {

class PixelPool {
 public:
  static constexpr std::size_t kChunkBytes = std::size_t(2) << 20;  // one huge page
  static constexpr std::size_t kStepBytes = 4096;
  static constexpr std::size_t kSmallest = std::size_t(64) << 10;
  // What the chunks hold at most (64 MiB): beyond it pixels go to the heap. An empty chunk is
  // given back at once, so a chunk's unused room is what it wastes, under 2 MiB each.
  static constexpr int kMostChunks = 32;

  // With hugePages false every block comes from the heap.
  explicit PixelPool(bool hugePages) : hugePages_(hugePages) {}
  PixelPool(const PixelPool&) = delete;
  PixelPool& operator=(const PixelPool&) = delete;

  // `bytes` of memory whose contents are undefined; throws std::bad_alloc.
  BYTE* Allocate(std::size_t bytes);
  // Gives back what Allocate(bytes) returned.
  void Free(BYTE* block, std::size_t bytes) noexcept;
  // Chunks in use now.
  int Chunks() const;

 private:
  static constexpr std::size_t kSteps = kChunkBytes / kStepBytes;
  // Where in its first step a block starts: one of kColours offsets kColourBytes apart.
  static constexpr std::size_t kColourBytes = 576, kColours = 7;
  static_assert(kColourBytes * (kColours - 1) < kStepBytes && kColourBytes % 64 == 0);
  static constexpr std::size_t Steps(std::size_t bytes, std::size_t colour) {
    return (colour + bytes + kStepBytes - 1) / kStepBytes;
  }
  struct Chunk {
    BYTE* base = nullptr;  // null: the slot is free
    std::bitset<kSteps> used;
    std::size_t usedSteps = 0;
  };
  BYTE* TakeSteps(std::size_t steps);
  bool GiveSteps(BYTE* block, std::size_t steps);

  const bool hugePages_;
  mutable std::mutex mutex_;
  unsigned next_ = 0;  // the colour of the next block
  Chunk chunks_[kMostChunks];
};

// The process's pool, which PixelMemory allocates from: on huge pages where the kernel offers
// them. Never destroyed, so pixel memory freed during exit still finds it; it holds nothing
// that needs tearing down.
PixelPool& Pixels();

}  // namespace vorn::plat::detail
