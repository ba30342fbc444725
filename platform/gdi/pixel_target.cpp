/*
 * Converts colours to and from a buffer's raw pixel values and fills clipped rectangles with them.
 * A colour goes through ToRaw once, and the raw value is then passed to Fill, which reports the
 * clipped area through Touched before writing it. JoinLast shortens the list of drawn rectangles
 * by merging.
 */
#include "platform/gdi/detail/pixel_target.h"

#include <algorithm>

#include "platform/gdi/detail/system_palette.h"

namespace vorn::plat::gdi {

PixelTarget::PixelTarget(const PixelBuffer& buffer)
    : buf_(buffer),
      // A palettized buffer without a palette of its own shows the system palette's colours.
      palette_(buffer.palette ? buffer.palette : SystemPalette().data()),
      bpp_(buffer.BytesPerPixel()) {}

DWORD PixelTarget::ToRaw(COLORREF color) const {
  const BYTE r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  if (buf_.layout == PixelLayout::Pal8) return NearestPaletteIndex(palette_, r, g, b);
  return PackRGB(buf_.layout, r, g, b);
}

COLORREF PixelTarget::ToColor(DWORD raw) const {
  if (buf_.layout == PixelLayout::Pal8) {
    const PALETTEENTRY& e = palette_[raw & 0xFF];
    return RGB(e.peRed, e.peGreen, e.peBlue);
  }
  const LayoutInfo& i = Info(buf_.layout);
  return RGB(ExpandChannel(raw, i.rMask), ExpandChannel(raw, i.gMask), ExpandChannel(raw, i.bMask));
}

void PixelTarget::Fill(RECT rect, DWORD raw) const {
  // Clipping comes first because the row writes below do no bounds checks: columns -5 to 10 on a
  // buffer 8 wide become 0 to 8.
  const LONG left = std::max<LONG>(rect.Left, 0), right = std::min(rect.Right, buf_.width);
  const LONG top = std::max<LONG>(rect.Top, 0), bottom = std::min(rect.Bottom, buf_.height);
  if (left >= right || top >= bottom) return;
  Touched({left, top, right, bottom});
  WithBpp([&]<int Bpp>() {
    for (LONG y = top; y < bottom; ++y) {
      BYTE* p = At(left, y);
      if constexpr (Bpp == 1)
        std::memset(p, int(raw & 0xFF), std::size_t(right - left));
      else
        for (LONG x = left; x < right; ++x, p += Bpp) std::memcpy(p, &raw, Bpp);
    }
  });
}

// Needs at least two rectangles, as the newest is folded into an earlier one and then erased. The
// earlier one whose area grows least is chosen, the first on a tie; the union may cover pixels
// that weren't drawn.
void PixelTarget::JoinLast() const {
  const std::size_t last = drawn_.size() - 1;
  std::size_t best = 0;
  long long bestGrowth = -1;
  for (std::size_t i = 0; i < last; ++i) {
    const long long growth = Area(drawn_[i].United(drawn_[last])) - Area(drawn_[i]);
    if (bestGrowth < 0 || growth < bestGrowth) best = i, bestGrowth = growth;
  }
  drawn_[best] = drawn_[best].United(drawn_[last]);
  drawn_.erase(last);
}

}  // namespace vorn::plat::gdi
