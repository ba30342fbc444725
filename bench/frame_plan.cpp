#include "bench/frame_plan.h"

#include <cstdio>

namespace bench {

namespace {

constexpr int kChipSize = 16;

// One straight stretch of the path: the key held, the view's move a frame, how many frames.
struct Leg {
  const char* key;
  int dx, dy, frames;
};
// Inside the sample map's 40 x 30 chips, so the view is never stopped at an edge.
constexpr Leg kPath[] = {{"E", 1, 0, 400}, {"S", 0, 1, 300}, {"W", -1, 0, 400}, {"N", 0, -1, 300}};
constexpr POINT kStart{5 * kChipSize, kChipSize};
constexpr long kPeriod = 1400;  // the legs' frames

void Chips(int fx, int fy, auto chipAt, FramePlan& plan) {
  for (int j = 0, n = 0; j < 5; ++j)
    for (int i = 0; i < 5; ++i, ++n) {
      const int c = chipAt(i, j);
      plan.chipSrc[std::size_t(n)] = {kChipSize * c, 0, kChipSize * (c + 1), kChipSize};
      plan.chipDst[std::size_t(n)] = {kChipSize * i - fx, kChipSize * j - fy, kChipSize * (i + 1) - fx,
                                      kChipSize * (j + 1) - fy};
    }
}

}  // namespace

FramePlan FixedPlan() {
  FramePlan plan;
  Chips(3, 5, [](int i, int j) { return ((j * 5 + i) * 3 + j) % 5; }, plan);
  const char* lines[FramePlan::kLines] = {"VpX=83", "VpY=5", "KeyFlag=E", "CpX=5", "TmCnt=7"};
  for (int i = 0; i < FramePlan::kLines; ++i)
    std::snprintf(plan.status[std::size_t(i)].data(), plan.status[0].size(), "%s", lines[i]);
  return plan;
}

void ScrollPlan(const TMapGrid& map, long step, FramePlan& plan) {
  POINT at = kStart;
  const char* key = kPath[0].key;
  for (long left = step % kPeriod; const Leg& leg : kPath) {
    const long n = left < leg.frames ? left + 1 : leg.frames;  // the move of this frame included
    at = {at.x + LONG(leg.dx * n), at.y + LONG(leg.dy * n)};
    key = leg.key;
    if (left < leg.frames) break;
    left -= leg.frames;
  }
  const int col0 = at.x / kChipSize, row0 = at.y / kChipSize;
  Chips(at.x % kChipSize, at.y % kChipSize, [&](int i, int j) { return map[col0 + i][row0 + j]; }, plan);
  auto line = [&](int i) { return plan.status[std::size_t(i)].data(); };
  const std::size_t size = plan.status[0].size();
  std::snprintf(line(0), size, "VpX=%d", int(at.x));
  std::snprintf(line(1), size, "VpY=%d", int(at.y));
  std::snprintf(line(2), size, "KeyFlag=%s", key);
  std::snprintf(line(3), size, "CpX=%d", col0);
  std::snprintf(line(4), size, "TmCnt=%ld", step % 11);
}

}  // namespace bench
