// Pixels, lines, rectangles and fills.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/gdi/detail/device_context.h"

using namespace vorn::plat::gdi;

namespace {

// Pens wider than one pixel draw a square of their width centred on each point of the line.
void Plot(const HDC__& dc, std::int64_t x, std::int64_t y, DWORD raw) {
  const int w = dc.pen->width;
  if (x < -w || y < -w || x > dc.target.Width() + w || y > dc.target.Height() + w) return;
  if (w <= 1) {
    if (dc.target.Contains(LONG(x), LONG(y))) dc.target.Write(LONG(x), LONG(y), raw);
    return;
  }
  const LONG left = LONG(x - w / 2), top = LONG(y - w / 2);
  dc.target.Fill({left, top, left + w, top + w}, raw);
}

// Rounded k * num / den for 0 <= k < den and |num| <= den, halves away from zero. Both factors
// can reach 2^32, so the product is formed unsigned.
std::int64_t RoundedRatio(std::int64_t k, std::int64_t num, std::int64_t den) {
  const std::uint64_t product = std::uint64_t(k) * std::uint64_t(std::llabs(num));
  const std::uint64_t d = std::uint64_t(den);
  const auto q = std::int64_t(product / d + (2 * (product % d) >= d ? 1 : 0));
  return num < 0 ? -q : q;
}

// Draws from a to b without b. Only the steps whose major coordinate can reach the buffer are
// visited, so a line far outside costs nothing.
void DrawLine(const HDC__& dc, POINT a, POINT b) {
  if (dc.pen->style == PS_NULL) return;
  const DWORD raw = dc.target.ToRaw(dc.pen->color);
  const std::int64_t dx = std::int64_t(b.x) - a.x, dy = std::int64_t(b.y) - a.y;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
  if (steps == 0) return;
  const std::int64_t major0 = xMajor ? a.x : a.y, minor0 = xMajor ? a.y : a.x;
  const std::int64_t dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
  const std::int64_t dir = dMajor > 0 ? 1 : -1;
  const std::int64_t margin = dc.pen->width;
  const std::int64_t lo = -margin, hi = (xMajor ? dc.target.Width() : dc.target.Height()) + margin;
  // Steps k with lo <= major0 + dir * k < hi.
  std::int64_t kFirst = dir > 0 ? lo - major0 : major0 - hi + 1;
  std::int64_t kEnd = dir > 0 ? hi - major0 : major0 - lo + 1;
  kFirst = std::max<std::int64_t>(kFirst, 0);
  kEnd = std::min(kEnd, steps);
  for (std::int64_t k = kFirst; k < kEnd; ++k) {
    const std::int64_t major = major0 + dir * k, minor = minor0 + RoundedRatio(k, dMinor, steps);
    if (xMajor) {
      Plot(dc, major, minor, raw);
    } else {
      Plot(dc, minor, major, raw);
    }
  }
}

}  // namespace

COLORREF GetPixel(HDC hdc, int x, int y) {
  const HDC__* dc = LiveDC(hdc);
  if (!dc || !dc->target.Contains(x, y)) return CLR_INVALID;
  return dc->target.ToColor(dc->target.Read(x, y));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  const HDC__* dc = LiveDC(hdc);
  if (!dc || !dc->target.Contains(x, y)) return CLR_INVALID;
  const DWORD raw = dc->target.ToRaw(color);
  dc->target.Write(x, y, raw);
  return dc->target.ToColor(raw);
}

COLORREF GetNearestColor(HDC hdc, COLORREF color) {
  const HDC__* dc = LiveDC(hdc);
  return dc ? dc->target.ToColor(dc->target.ToRaw(color)) : CLR_INVALID;
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
  HDC__* dc = LiveDC(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = dc->position;
  dc->position = {x, y};
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  HDC__* dc = LiveDC(hdc);
  if (!dc) return FALSE;
  DrawLine(*dc, dc->position, {x, y});
  dc->position = {x, y};
  return TRUE;
}

// The outline takes the pen's width inside the rectangle and the brush fills what it encloses;
// without a pen the fill leaves out the right column and the bottom row, as the window system does.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  const HDC__* dc = LiveDC(hdc);
  if (!dc) return FALSE;
  const bool pen = dc->pen->style != PS_NULL;
  const LONG w = pen ? dc->pen->width : 0;
  // Edges far outside move to just outside, where they draw the same (nothing) without overflow.
  const auto clampX = [&](int v) { return std::clamp<LONG>(v, -w - 2, dc->target.Width() + w + 2); };
  const auto clampY = [&](int v) { return std::clamp<LONG>(v, -w - 2, dc->target.Height() + w + 2); };
  const RECT r{clampX(std::min(left, right)), clampY(std::min(top, bottom)),
               clampX(std::max(left, right)), clampY(std::max(top, bottom))};
  if (!dc->brush->hollow) {
    const RECT inner = pen ? RECT{r.Left + w, r.Top + w, r.Right - w, r.Bottom - w}
                           : RECT{r.Left, r.Top, r.Right - 1, r.Bottom - 1};
    dc->target.Fill(inner, dc->target.ToRaw(dc->brush->color));
  }
  if (pen && !r.IsEmpty()) {
    const DWORD raw = dc->target.ToRaw(dc->pen->color);
    const LONG wx = std::min(w, r.Width()), wy = std::min(w, r.Height());
    dc->target.Fill({r.Left, r.Top, r.Right, r.Top + wy}, raw);
    dc->target.Fill({r.Left, r.Bottom - wy, r.Right, r.Bottom}, raw);
    dc->target.Fill({r.Left, r.Top, r.Left + wx, r.Bottom}, raw);
    dc->target.Fill({r.Right - wx, r.Top, r.Right, r.Bottom}, raw);
  }
  return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  const HDC__* dc = LiveDC(hdc);
  const Brush* b = Lookup<Brush>(brush);
  if (!dc || !rect || !b) return 0;
  if (!b->hollow) dc->target.Fill(*rect, dc->target.ToRaw(b->color));
  return 1;
}
