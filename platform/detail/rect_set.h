// A handful of rectangles in a fixed array, the one list type of the platform surface: a fill
// record's drawings, a patch's, a deferred fill's and a present's changes. Nothing here
// allocates. Internal to the platform layer.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/wintypes.h"

namespace vorn::plat {

// A rectangle's area (0 when empty), exact for any edges a surface holds; without a branch, as
// it runs in the loops that choose rectangles to join.
constexpr long long Area(const RECT& r) {
  return (long long)std::max<LONG>(r.Width(), 0) * std::max<LONG>(r.Height(), 0);
}

template <std::size_t N>
class RectSet {
 public:
  static constexpr std::size_t kCapacity = N;
  const RECT* begin() const { return rects_.data(); }
  const RECT* end() const { return rects_.data() + count_; }
  RECT* begin() { return rects_.data(); }
  RECT* end() { return rects_.data() + count_; }
  std::size_t size() const { return count_; }
  bool full() const { return count_ == N; }
  RECT& operator[](std::size_t i) { return rects_[i]; }
  const RECT& operator[](std::size_t i) const { return rects_[i]; }
  operator std::span<const RECT>() const { return {begin(), end()}; }

  void clear() { count_ = 0; }
  // Adds r (the caller checked there is room).
  void push_back(const RECT& r) { rects_[count_++] = r; }
  // Drops rectangle i; the last takes its place.
  void erase(std::size_t i) { rects_[i] = rects_[--count_]; }
  // Drops the empty rectangles and joins any two whose surrounding rectangle is no larger than
  // both together (one inside the other, or overlapping that much), until none are left to
  // join: the same pixels are then covered with no more area, and few of them twice, for a
  // reader that visits every rectangle.
  void Coalesce() {
    for (std::size_t i = 0; i < count_;) {
      if (rects_[i].IsEmpty()) {
        erase(i);
        continue;
      }
      std::size_t j = i + 1;
      while (j < count_ && !rects_[j].IsEmpty() &&
             Area(rects_[i].United(rects_[j])) > Area(rects_[i]) + Area(rects_[j]))
        ++j;
      if (j == count_) {
        ++i;
      } else if (rects_[j].IsEmpty()) {
        erase(j);
      } else {
        rects_[i] = rects_[i].United(rects_[j]);
        erase(j);
        i = 0;  // the larger rectangle may now join one passed over
      }
    }
  }
  // Keeps the rectangles first..last (at most N), in place of what was held.
  void assign(const RECT* first, const RECT* last) {
    count_ = 0;
    for (; first != last; ++first) push_back(*first);
  }

 private:
  std::array<RECT, N> rects_{};
  std::uint32_t count_ = 0;
};

}  // namespace vorn::plat
