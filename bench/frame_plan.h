// What one frame of the game draws, worked out the same way for both sides of the benchmark:
// which chip goes where on the work surface and the five status lines. Today's frame stands
// still; the scrolling frame moves the view one pixel a frame round a path on the sample map,
// as the game moves while an arrow key is held, and its status lines follow the view.
#pragma once

#include <array>

#include "game/map_grid.h"
#include "platform/wintypes.h"

namespace bench {

struct FramePlan {
  static constexpr int kChips = 25;  // a 4 x 4-chip view cut by its edges: 5 x 5 chips
  static constexpr int kLines = 5;
  static constexpr std::array<int, kLines> kLineX{10, 60, 10, 10, 10};
  static constexpr std::array<int, kLines> kLineY{140, 140, 160, 180, 200};
  std::array<RECT, kChips> chipSrc{}, chipDst{};  // on the chip sheet, on the work surface
  std::array<std::array<char, 24>, kLines> status{};  // each ends with a 0
};

// Today's frame: chips of a fixed pattern, the view 3 and 5 pixels into its first chip.
FramePlan FixedPlan();

// The scrolling frame at `step` (any number of frames from the start): the view round a
// rectangle of the map, turning at its corners; it allocates nothing.
void ScrollPlan(const TMapGrid& map, long step, FramePlan& plan);

}  // namespace bench
