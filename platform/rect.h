/// \file
/// The rectangle value type of the window system and the graphics platform: Left, Top, Right,
/// Bottom as 32-bit signed numbers, right and bottom exclusive (half-open). Every clip of the
/// platform layer and the blitter is written with these operations.
/// \ingroup platform
#pragma once

/// \addtogroup platform
/// @{

#include <algorithm>
#include <cstdint>
#include <type_traits>

/// A rectangle in pixels, right and bottom exclusive; a value type (make one with Rect()).
struct TRect {
  std::int32_t Left;    ///< Left edge (inclusive).
  std::int32_t Top;     ///< Top edge (inclusive).
  std::int32_t Right;   ///< Right edge (exclusive).
  std::int32_t Bottom;  ///< Bottom edge (exclusive).

  /// Right - Left (negative when reversed).
  constexpr std::int32_t Width() const { return Right - Left; }
  /// Bottom - Top (negative when reversed).
  constexpr std::int32_t Height() const { return Bottom - Top; }
  /// Covers no pixel (zero or negative width or height).
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  /// Left not right of Right and Top not below Bottom (an ordered rectangle may be empty).
  constexpr bool IsOrdered() const { return Left <= Right && Top <= Bottom; }
  /// The part both cover; empty (possibly with reversed edges) when they do not meet.
  constexpr TRect Intersected(const TRect& o) const {
    return {std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right), std::min(Bottom, o.Bottom)};
  }
  /// The smallest rectangle around both (of ordered, non-empty rectangles).
  constexpr TRect United(const TRect& o) const {
    return {std::min(Left, o.Left), std::min(Top, o.Top), std::max(Right, o.Right), std::max(Bottom, o.Bottom)};
  }
  /// Whether r's edges lie within this rectangle's.
  constexpr bool Contains(const TRect& r) const {
    return r.Left >= Left && r.Top >= Top && r.Right <= Right && r.Bottom <= Bottom;
  }
  /// Moved by (dx, dy).
  constexpr TRect Translated(std::int32_t dx, std::int32_t dy) const {
    return {Left + dx, Top + dy, Right + dx, Bottom + dy};
  }
  /// All four edges equal.
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

static_assert(std::is_trivially_copyable_v<TRect> && std::is_standard_layout_v<TRect> && sizeof(TRect) == 16);
static_assert(TRect{0, 0, 10, 10}.Intersected({5, -5, 20, 5}) == TRect{5, 0, 10, 5});
static_assert(TRect{0, 0, 10, 10}.Intersected({10, 0, 20, 10}).IsEmpty());
static_assert(TRect{0, 0, 10, 10}.United({5, -5, 20, 5}) == TRect{0, -5, 20, 10});
static_assert(TRect{0, 0, 10, 10}.Contains({0, 0, 10, 10}) && !TRect{0, 0, 10, 10}.Contains({-1, 0, 5, 5}));

/// @}
