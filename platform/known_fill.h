// What a block of surface memory is known to hold since it was last filled whole with one
// colour: that colour everywhere except in the rectangles drawn over since. Filling the whole
// block with the same colour again then only has to fill those rectangles; every other pixel
// holds the colour already. A game clears its back buffer every frame and draws over a small
// part of it, so most of that clear is skipped, and every pixel still ends as a full fill
// leaves it. Internal to the platform layer.
//
// The record belongs to the memory, not to the surface: it moves with the block when blocks
// are swapped (flips, frames kept aside), and it names the shape it was made for, so a block
// that ends up under a surface of another shape is filled whole.
#pragma once

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "platform/blit/pixel_io.h"
#include "platform/wintypes.h"

namespace vorn::plat {

class KnownFill {
 public:
  // The shape of the memory the record describes: a block of the same size may hold pixels of
  // another width, pitch or depth.
  struct Shape {
    LONG width = 0, height = 0, pitch = 0;
    int bitsPerPixel = 0;
    bool operator==(const Shape&) const = default;
  };

  // Nothing is known any more (the memory was written in ways not recorded, or replaced).
  void Forget() {
    known_ = false;
    cover_ = kEverything;
  }

  // The whole block was just filled with the raw colour.
  void Filled(DWORD color, const Shape& shape) {
    known_ = true;
    color_ = color;
    shape_ = shape;
    count_ = 0;
    cover_ = kNothing;
  }

  // Pixels inside r may have changed. Called on every blit, so the common cases (nothing
  // known, or r inside the last rectangle recorded) are one rectangle test.
  [[gnu::always_inline]] void Drawn(const RECT& r) {
    if (r.Left >= cover_.Left && r.Top >= cover_.Top && r.Right <= cover_.Right && r.Bottom <= cover_.Bottom) return;
    Add(r.Left, r.Top, r.Right, r.Bottom);
  }

  // Whether a whole fill of a block of this shape with the raw colour need only fill
  // Pending(); otherwise every pixel must be written.
  bool Holds(DWORD color, const Shape& shape) const { return known_ && color_ == color && shape_ == shape; }
  // Whether both records know their blocks to hold one colour outside their rectangles, the
  // same colour in blocks of the same shape: the blocks can then differ only inside the
  // rectangles of either.
  bool SameFillAs(const KnownFill& other) const {
    return known_ && other.known_ && color_ == other.color_ && shape_ == other.shape_;
  }
  // Whether a block of this shape holds, outside the rectangles, a colour the key covers: a
  // copy keyed with it then changes nothing outside them.
  bool HoldsKeyed(const blit_detail::KeyRange& key, const Shape& shape) const {
    return known_ && shape_ == shape && key.Keyed(color_);
  }
  // The rectangles drawn over since the last whole fill (valid while Holds).
  const RECT* begin() const { return drawn_.data(); }
  const RECT* end() const { return drawn_.data() + count_; }

  // The most rectangles a record holds.
  static constexpr int kMaxRects = 6;

 private:
  static long long Area(const RECT& r) { return (long long)r.Width() * r.Height(); }

  // What Drawn need not record: every rectangle while nothing is known, none (but empty ones)
  // right after a fill.
  static constexpr LONG kMin = std::numeric_limits<LONG>::min(), kMax = std::numeric_limits<LONG>::max();
  static constexpr RECT kEverything{kMin, kMin, kMax, kMax};
  static constexpr RECT kNothing{kMax, kMax, kMin, kMin};

  // Edge by edge: callers on the per-blit paths hold the rectangle in registers, and need not
  // build it in memory for the rare call that gets here.
  [[gnu::noinline]] void Add(LONG left, LONG top, LONG right, LONG bottom) {
    const RECT r{left, top, right, bottom};
    if (r.IsEmpty()) return;
    Place(r);
    cover_ = drawn_[count_ - 1];
  }

  void Place(const RECT& r) {
    // The rectangle holding r goes last, where the next call for the same place looks first.
    for (int i = 0; i < count_; ++i)
      if (drawn_[i].Contains(r)) {
        std::swap(drawn_[i], drawn_[count_ - 1]);
        return;
      }
    if (count_ < kMaxRects) {
      drawn_[count_++] = r;
      return;
    }
    // Out of room: the two rectangles (the new one among them) whose surrounding rectangle
    // adds the least area become that one. It still covers every changed pixel, and drawings
    // far apart (a view in one corner, a panel in another) stay apart.
    std::array<RECT, kMaxRects + 1> all;
    std::copy(drawn_.begin(), drawn_.end(), all.begin());
    all[kMaxRects] = r;
    int bestI = 0, bestJ = 1;
    long long bestGrowth = -1;
    for (int i = 0; i < kMaxRects + 1; ++i)
      for (int j = i + 1; j < kMaxRects + 1; ++j) {
        const long long growth = Area(all[i].United(all[j])) - Area(all[i]) - Area(all[j]);
        if (bestGrowth < 0 || growth < bestGrowth) bestGrowth = growth, bestI = i, bestJ = j;
      }
    all[bestI] = all[bestI].United(all[bestJ]);
    all[bestJ] = all[kMaxRects];
    // What covers r now goes last: the joined pair if r was in it, else r itself.
    std::swap(all[bestJ == kMaxRects ? bestI : bestJ], all[kMaxRects - 1]);
    std::copy(all.begin(), all.begin() + kMaxRects, drawn_.begin());
  }

  bool known_ = false;
  DWORD color_ = 0;
  Shape shape_;
  int count_ = 0;
  std::array<RECT, kMaxRects> drawn_{};
  // The last of drawn_ while the record is known (kNothing while it holds none), kEverything
  // while it is not: a drawing inside it changes nothing the record says.
  RECT cover_ = kEverything;
};

}  // namespace vorn::plat
