// What a block of surface memory is known to hold since it was last filled whole with one
// colour: that colour everywhere except in the rectangles drawn over since. Filling the whole
// block with the same colour again then only has to fill those rectangles; every other pixel
// holds the colour already. A game clears its back buffer every frame and draws over a small
// part of it, so most of that clear is skipped, and every pixel still ends as a full fill
// leaves it. Internal to the platform layer.
//
// A record may also hold a patch: a rectangle known to hold a colour of its own except where
// rectangles of its own say, which an opaque copy of a filled layer leaves (a game's panel,
// cleared and drawn on, copied onto the back buffer). Two frames with the same patch can differ
// inside it only where either frame's layer was drawn on.
//
// The record belongs to the memory, not to the surface: it moves with the block when blocks
// are swapped (flips, frames kept aside), and it names the shape it was made for, so a block
// that ends up under a surface of another shape is filled whole.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <span>
#include <utility>

#include "platform/detail/rect_set.h"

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

  // The most rectangles a record, or its patch, holds.
  static constexpr int kMaxRects = 6;

  // A rectangle holding one raw colour except inside its rectangles.
  struct Patch {
    RECT area{};
    DWORD color = 0;
    RectSet<kMaxRects> drawn;
    bool SameAs(const Patch& o) const { return area == o.area && color == o.color; }
  };

  // Nothing is known any more (the memory was written in ways not recorded, or replaced).
  void Forget() {
    known_ = false;
    hasPatch_ = false;
    cover_ = kEverything;
  }

  // The whole block was just filled with the raw colour.
  void Filled(DWORD color, const Shape& shape) {
    known_ = true;
    color_ = color;
    shape_ = shape;
    drawn_.clear();
    hasPatch_ = false;
    cover_ = kNothing;
  }

  // `area`, already recorded as drawn, was just written with the raw colour everywhere except
  // inside `drawn` (at most kMaxRects). Replaces the patch held before; any later drawing that
  // touches `area` ends it.
  void Patched(const RECT& area, DWORD color, std::span<const RECT> drawn) {
    if (!known_ || drawn.size() > kMaxRects) return;
    patch_.area = area;
    patch_.color = color;
    patch_.drawn.clear();
    for (const RECT& r : drawn)
      if (!r.IsEmpty()) patch_.drawn.push_back(r);
    hasPatch_ = true;
    cover_ = kNothing;  // every drawing is looked at while a patch is held
  }

  // Pixels inside r may have changed. Called on every blit, so the common cases (nothing
  // known, or r inside the rectangle that held the last drawing) are one rectangle test.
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
  bool SameFillAs(const KnownFill& other) const { return known_ && other.Holds(color_, shape_); }
  // Whether a block of this shape is known to hold Color() outside the rectangles.
  bool Knows(const Shape& shape) const { return known_ && shape_ == shape; }
  // The raw colour of the last whole fill.
  DWORD Color() const { return color_; }
  // The rectangles drawn over since the last whole fill (valid while Holds).
  const RECT* begin() const { return drawn_.begin(); }
  const RECT* end() const { return drawn_.end(); }
  // The patch, if one is held (valid while Holds).
  const Patch* HeldPatch() const { return known_ && hasPatch_ ? &patch_ : nullptr; }

 private:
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
    if (hasPatch_ && !r.Intersected(patch_.area).IsEmpty()) hasPatch_ = false;
    // The rectangle now holding r is where the next drawing looks first (a blit repeated at
    // one place stays one test).
    const RECT& holding = drawn_[Place(r)];
    cover_ = hasPatch_ ? kNothing : holding;
  }

  // Records r; returns the index of the rectangle that holds it.
  std::size_t Place(const RECT& r) {
    // Already inside one: tested for every rectangle at once, with no branch for each, since
    // drawings (a thousand sprites) land in any of them in no order a branch could learn.
    std::size_t inside = drawn_.size();
    for (std::size_t i = 0; i < drawn_.size(); ++i) {
      const RECT& d = drawn_[i];
      const bool in = (d.Left <= r.Left) & (d.Top <= r.Top) & (r.Right <= d.Right) & (r.Bottom <= d.Bottom);
      inside = in ? i : inside;
    }
    if (inside < drawn_.size()) return inside;
    if (!drawn_.full()) {
      drawn_.push_back(r);
      return drawn_.size() - 1;
    }
    // Out of room: the two rectangles (the new one among them) whose surrounding rectangle
    // adds the least area become that one. It still covers every changed pixel, and drawings
    // far apart (a view in one corner, a panel in another) stay apart.
    std::array<RECT, kMaxRects + 1> all;
    std::copy(drawn_.begin(), drawn_.end(), all.begin());
    all[kMaxRects] = r;
    int bestI = 0, bestJ = 1;
    // Overlapping pairs add less than nothing, and are the first to join.
    long long bestGrowth = std::numeric_limits<long long>::max();
    for (int i = 0; i < kMaxRects + 1; ++i)
      for (int j = i + 1; j < kMaxRects + 1; ++j) {
        const long long growth = Area(all[i].United(all[j])) - Area(all[i]) - Area(all[j]);
        if (growth < bestGrowth) bestGrowth = growth, bestI = i, bestJ = j;
      }
    all[bestI] = all[bestI].United(all[bestJ]);
    // Drawings spread over most of the block (hundreds of sprites): the whole block costs less
    // to fill and show than they cost to follow, and every later drawing is inside it.
    long long covered = 0;
    for (int i = 0; i < kMaxRects; ++i) covered += Area(all[i == bestJ ? kMaxRects : i]);
    if (2 * covered >= (long long)shape_.width * shape_.height) {
      drawn_.clear();
      drawn_.push_back({0, 0, shape_.width, shape_.height});
      return 0;
    }
    all[bestJ] = all[kMaxRects];
    // What covers r now goes last: the joined pair if r was in it, else r itself.
    std::swap(all[bestJ == kMaxRects ? bestI : bestJ], all[kMaxRects - 1]);
    drawn_.assign(all.begin(), all.begin() + kMaxRects);
    return kMaxRects - 1;
  }

  bool known_ = false;
  DWORD color_ = 0;
  Shape shape_;
  RectSet<kMaxRects> drawn_;
  bool hasPatch_ = false;
  Patch patch_;
  // The last of drawn_ while the record is known (kNothing while it holds none, or a patch),
  // kEverything while it is not: a drawing inside it changes nothing the record says.
  RECT cover_ = kEverything;
};

}  // namespace vorn::plat
