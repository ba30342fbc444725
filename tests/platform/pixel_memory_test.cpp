// The pool surfaces' pixels come from: where blocks of each size land, that blocks in one chunk
// never overlap, start at different places in their pages and their room is taken again, that chunks go back when empty, that a full pool
// and a pool without huge pages fall back to the heap, and that threads may share it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/detail/pixel_memory.h"

namespace vorn::plat::detail {
namespace {

constexpr std::size_t kMiB = std::size_t(1) << 20;
constexpr std::size_t kBackBuffer = 640 * 480 * 4, kLayer = 320 * 240 * 4;

std::uintptr_t Address(const BYTE* p) { return reinterpret_cast<std::uintptr_t>(p); }
bool OnBoundary(const BYTE* p, std::size_t of) { return Address(p) % of == 0; }
const BYTE* ChunkOf(const BYTE* p) { return p - Address(p) % PixelPool::kChunkBytes; }

TEST(PixelPool, EachSizeLandsWhereItBelongsAndIsWholeToWrite) {
  struct Case {
    std::size_t bytes;
    bool hugePages;
    std::size_t boundary;  // the alignment the block must have
    int chunks;            // chunks in use while the block lives
  };
  const Case cases[] = {
      {1000, true, 16, 0},  // small: the heap
      {PixelPool::kSmallest - 1, true, 16, 0},
      {PixelPool::kSmallest, true, 64, 1},  // a chunk's: on a cache line, in a huge page
      {kLayer, true, 64, 1},
      {PixelPool::kChunkBytes, true, PixelPool::kChunkBytes, 1},  // a whole chunk
      {PixelPool::kChunkBytes + 1, true, PixelPool::kChunkBytes, 0},  // a mapping of its own
      {1920 * 1080 * 4, true, PixelPool::kChunkBytes, 0},
      {kLayer, false, 16, 0},  // without huge pages everything is the heap's
      {1920 * 1080 * 4, false, 16, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bytes << " bytes, huge pages " << c.hugePages);
    PixelPool pool(c.hugePages);
    BYTE* block = pool.Allocate(c.bytes);
    EXPECT_TRUE(OnBoundary(block, c.boundary));
    EXPECT_EQ(pool.Chunks(), c.chunks);
    std::memset(block, 0xA5, c.bytes);
    EXPECT_EQ(block[c.bytes - 1], 0xA5);
    pool.Free(block, c.bytes);
    EXPECT_EQ(pool.Chunks(), 0);
  }
}

TEST(PixelPool, BlocksShareChunksWithoutOverlapAndTheirRoomIsTakenAgain) {
  PixelPool pool(true);
  // A back buffer and two layers fit one chunk; a third layer needs another.
  BYTE* back = pool.Allocate(kBackBuffer);
  BYTE* layers[3] = {pool.Allocate(kLayer), pool.Allocate(kLayer), pool.Allocate(kLayer)};
  EXPECT_EQ(ChunkOf(layers[0]), ChunkOf(back));
  EXPECT_EQ(ChunkOf(layers[1]), ChunkOf(back));
  EXPECT_NE(ChunkOf(layers[2]), ChunkOf(back));
  EXPECT_EQ(pool.Chunks(), 2);
  std::vector<std::pair<BYTE*, std::size_t>> blocks{{back, kBackBuffer}};
  for (BYTE* l : layers) blocks.emplace_back(l, kLayer);
  std::sort(blocks.begin(), blocks.end());
  for (std::size_t i = 1; i < blocks.size(); ++i) EXPECT_GE(blocks[i].first, blocks[i - 1].first + blocks[i - 1].second);
  // Consecutive blocks start at different places in their pages, so their rows meet in
  // different cache sets.
  EXPECT_NE(Address(layers[0]) % PixelPool::kStepBytes, Address(layers[1]) % PixelPool::kStepBytes);

  // The room a freed layer leaves is the first to fit the next one.
  pool.Free(layers[0], kLayer);
  BYTE* again = pool.Allocate(kLayer);
  EXPECT_EQ(Address(again) / PixelPool::kStepBytes, Address(layers[0]) / PixelPool::kStepBytes);
  // The second chunk goes back once its only block does.
  pool.Free(layers[2], kLayer);
  EXPECT_EQ(pool.Chunks(), 1);
  pool.Free(again, kLayer);
  pool.Free(layers[1], kLayer);
  pool.Free(back, kBackBuffer);
  EXPECT_EQ(pool.Chunks(), 0);
}

TEST(PixelPool, AFullPoolLendsFromTheHeap) {
  PixelPool pool(true);
  std::vector<BYTE*> whole;
  for (int i = 0; i < PixelPool::kMostChunks; ++i) whole.push_back(pool.Allocate(PixelPool::kChunkBytes));
  EXPECT_EQ(pool.Chunks(), PixelPool::kMostChunks);
  BYTE* spill = pool.Allocate(kLayer);
  std::memset(spill, 1, kLayer);
  for (BYTE* w : whole) EXPECT_TRUE(spill + kLayer <= w || spill >= w + PixelPool::kChunkBytes);
  pool.Free(spill, kLayer);
  for (BYTE* w : whole) pool.Free(w, PixelPool::kChunkBytes);
  EXPECT_EQ(pool.Chunks(), 0);
}

TEST(PixelPool, ThreadsShareThePool) {
  PixelPool pool(true);
  std::vector<std::thread> threads;
  std::vector<int> corrupted(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&pool, &corrupted, t] {
      std::mt19937 rng{unsigned(t)};
      std::vector<std::pair<BYTE*, std::size_t>> held;
      for (int i = 0; i < 300; ++i) {
        if (held.size() > 6 || (!held.empty() && rng() % 2)) {
          const auto [block, bytes] = held.back();
          held.pop_back();
          // Every byte still holds what this thread wrote: no other block was laid over it.
          if (std::any_of(block, block + bytes, [&](BYTE b) { return b != BYTE(t + 1); })) ++corrupted[t];
          pool.Free(block, bytes);
        } else {
          const std::size_t bytes = PixelPool::kSmallest + rng() % (kMiB / 2);
          BYTE* block = pool.Allocate(bytes);
          std::memset(block, t + 1, bytes);
          held.emplace_back(block, bytes);
        }
      }
      for (const auto& [block, bytes] : held) pool.Free(block, bytes);
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(corrupted, std::vector<int>(4, 0));
  EXPECT_EQ(pool.Chunks(), 0);
}

// The mapping's flags in /proc/self/smaps, empty when the address lies in none.
std::string FlagsOfMapping(const BYTE* p) {
  std::ifstream smaps("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    std::uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> from >> dash >> to && dash == '-' && line.find(':') > line.find(' '))
      inside = from <= Address(p) && Address(p) < to;
    else if (inside && line.rfind("VmFlags:", 0) == 0)
      return line;
  }
  return {};
}

TEST(PixelPool, ChunksAskForHugePages) {
  std::ifstream thp("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string mode;
  std::getline(thp, mode);
  if (mode.find("[madvise]") == std::string::npos && mode.find("[always]") == std::string::npos)
    GTEST_SKIP() << "the kernel offers no transparent huge pages";
  PixelPool pool(true);
  for (const std::size_t bytes : {kLayer, std::size_t(1920 * 1080 * 4)}) {
    BYTE* block = pool.Allocate(bytes);
    EXPECT_NE(FlagsOfMapping(block).find(" hg"), std::string::npos) << bytes;
    pool.Free(block, bytes);
  }
}

}  // namespace
}  // namespace vorn::plat::detail
