// See pixel_memory.h.
#include "platform/detail/pixel_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>

namespace vorn::plat::detail {

namespace {

static_assert(std::is_trivially_destructible_v<PixelPool>, "the process's pool is never torn down");

constexpr std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// Whether the kernel puts memory that asks for them on huge pages.
bool HugePagesOffered() {
  std::FILE* f = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
  if (!f) return false;
  char line[128] = {};
  const bool read = std::fgets(line, sizeof line, f) != nullptr;
  std::fclose(f);
  return read && (std::strstr(line, "[always]") || std::strstr(line, "[madvise]"));
}

// The bytes a mapping of its own spans for `bytes`: whole huge pages when that adds at most an
// eighth, else whole small pages (the tail past the last huge page then stays on small ones).
std::size_t MappedBytes(std::size_t bytes) {
  const std::size_t huge = RoundUp(bytes, PixelPool::kChunkBytes);
  return huge - bytes <= bytes / 8 ? huge : RoundUp(bytes, PixelPool::kStepBytes);
}

// `bytes` (a multiple of the step) starting on a huge-page boundary, asked to go on huge pages;
// null when the kernel refuses the mapping.
BYTE* MapAligned(std::size_t bytes) {
  const std::size_t span = bytes + PixelPool::kChunkBytes;
  void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  auto* start = static_cast<BYTE*>(raw);
  const std::size_t head = RoundUp(std::uintptr_t(start), PixelPool::kChunkBytes) - std::uintptr_t(start);
  if (head) munmap(start, head);
  if (const std::size_t tail = span - head - bytes) munmap(start + head + bytes, tail);
  // Refused where the kernel has no huge pages: the memory then works on small ones.
  madvise(start + head, bytes, MADV_HUGEPAGE);
  return start + head;
}

}  // namespace

BYTE* PixelPool::Allocate(std::size_t bytes) {
  if (hugePages_ && bytes > kChunkBytes) {
    if (BYTE* block = MapAligned(MappedBytes(bytes))) return block;
    throw std::bad_alloc();
  }
  if (hugePages_ && bytes >= kSmallest) {
    std::lock_guard lock(mutex_);
    // Blocks in turn start a few cache lines further into their first step, so that the same
    // rows of two surfaces (a back buffer and the frame it trades places with) fall in
    // different cache sets instead of fighting over the same ones.
    const bool room = bytes + kColourBytes * (kColours - 1) <= kChunkBytes;
    const std::size_t colour = room ? kColourBytes * (next_++ % kColours) : 0;
    if (BYTE* block = TakeSteps(Steps(bytes, colour))) return block + colour;
  }
  return static_cast<BYTE*>(::operator new(bytes));
}

void PixelPool::Free(BYTE* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (hugePages_ && bytes > kChunkBytes) {
    munmap(block, MappedBytes(bytes));
    return;
  }
  if (hugePages_ && bytes >= kSmallest) {
    std::lock_guard lock(mutex_);
    if (GiveSteps(block, Steps(bytes, std::uintptr_t(block) % kStepBytes))) return;
  }
  ::operator delete(block);
}

int PixelPool::Chunks() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const Chunk& c : chunks_) n += c.base != nullptr;
  return n;
}

// The first run of free steps long enough in a chunk in use, else a new chunk; null when no
// chunk can be had.
BYTE* PixelPool::TakeSteps(std::size_t steps) {
  Chunk* vacant = nullptr;
  for (Chunk& c : chunks_) {
    if (!c.base) {
      if (!vacant) vacant = &c;
      continue;
    }
    if (kSteps - c.usedSteps < steps) continue;
    for (std::size_t start = 0, run = 0; start + run < kSteps;) {
      if (c.used[start + run]) {
        start += run + 1;
        run = 0;
      } else if (++run == steps) {
        for (std::size_t i = start; i < start + steps; ++i) c.used.set(i);
        c.usedSteps += steps;
        return c.base + start * kStepBytes;
      }
    }
  }
  if (!vacant || !(vacant->base = MapAligned(kChunkBytes))) return nullptr;
  for (std::size_t i = 0; i < steps; ++i) vacant->used.set(i);
  vacant->usedSteps = steps;
  return vacant->base;
}

// False when the block lies in no chunk (it came from the heap). A block starts in its first step.
bool PixelPool::GiveSteps(BYTE* block, std::size_t steps) {
  for (Chunk& c : chunks_) {
    if (!c.base || block < c.base || block >= c.base + kChunkBytes) continue;
    const std::size_t first = std::size_t(block - c.base) / kStepBytes;
    for (std::size_t i = first; i < first + steps; ++i) c.used.reset(i);
    c.usedSteps -= steps;
    if (c.usedSteps == 0) {
      munmap(c.base, kChunkBytes);
      c.base = nullptr;
    }
    return true;
  }
  return false;
}

PixelPool& Pixels() {
  // The sanitizers' build keeps every surface on the heap, where reads and writes past a
  // surface's pixels are caught.
#if defined(__SANITIZE_ADDRESS__)
  constexpr bool kOnHeap = true;
#else
  constexpr bool kOnHeap = false;
#endif
  static PixelPool pool(!kOnHeap && HugePagesOffered());
  return pool;
}

BYTE* AllocatePixels(std::size_t bytes) { return Pixels().Allocate(bytes); }
void FreePixels(BYTE* block, std::size_t bytes) noexcept { Pixels().Free(block, bytes); }

}  // namespace vorn::plat::detail
