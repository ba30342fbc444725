// The generic blit and fill: every case, one pixel at a time, each pixel computed from the
// rules in blit.h on its own. Slow on purpose; it is the reference the fast routines are tested
// against and the fallback for layout pairs no fast routine covers (conversions).
#include <cassert>
#include <cstdint>

#include "platform/blit/blit.h"
#include "platform/blit/pixel_io.h"

namespace vorn::plat {
namespace {

using blit_detail::LoadPixel;
using blit_detail::StorePixel;

DWORD ReadRaw(const PixelBuffer& b, LONG x, LONG y) {
  const BYTE* p = b.Row(y) + std::intptr_t(x) * b.BytesPerPixel();
  switch (b.BytesPerPixel()) {
    case 1: return LoadPixel<1>(p);
    case 2: return LoadPixel<2>(p);
    case 3: return LoadPixel<3>(p);
    default: return LoadPixel<4>(p);
  }
}

void WriteRaw(const PixelBuffer& b, LONG x, LONG y, DWORD v) {
  BYTE* p = b.Row(y) + std::intptr_t(x) * b.BytesPerPixel();
  switch (b.BytesPerPixel()) {
    case 1: StorePixel<1>(p, v); break;
    case 2: StorePixel<2>(p, v); break;
    case 3: StorePixel<3>(p, v); break;
    default: StorePixel<4>(p, v); break;
  }
}

// Source index for destination index i of a nearest-neighbour mapping (the pixel under i's centre).
LONG NearestSource(LONG i, LONG srcLen, LONG dstLen) {
  return LONG((2 * std::int64_t(i) + 1) * srcLen / (2 * std::int64_t(dstLen)));
}

DWORD Convert(DWORD raw, const PixelBuffer& src, const PixelBuffer& dst) {
  if (src.layout == dst.layout) return raw;
  BYTE r, g, b;
  if (src.layout == PixelLayout::Pal8) {
    assert(src.palette);
    const PALETTEENTRY& e = src.palette[raw & 0xFF];
    r = e.peRed;
    g = e.peGreen;
    b = e.peBlue;
  } else {
    const LayoutInfo& i = Info(src.layout);
    r = ExpandChannel(raw, i.rMask);
    g = ExpandChannel(raw, i.gMask);
    b = ExpandChannel(raw, i.bMask);
  }
  if (dst.layout == PixelLayout::Pal8) {
    assert(dst.palette);
    return NearestPaletteIndex(dst.palette, r, g, b);
  }
  return PackRGB(dst.layout, r, g, b);
}

}  // namespace

void BlitGeneric(const PixelBuffer& dst, const PixelBuffer& src, const BlitParams& p) {
  const RECT c = p.clip.Intersected(p.dst);
  if (c.IsEmpty() || p.src.IsEmpty()) return;
  const LONG dstW = p.dst.Width(), dstH = p.dst.Height();
  const DWORD mask = KeyMask(src.layout);
  for (LONG y = c.Top; y < c.Bottom; ++y) {
    LONG i = y - p.dst.Top;
    if (p.mirrorUpDown) i = dstH - 1 - i;
    const LONG sy = p.src.Top + NearestSource(i, p.src.Height(), dstH);
    for (LONG x = c.Left; x < c.Right; ++x) {
      LONG j = x - p.dst.Left;
      if (p.mirrorLeftRight) j = dstW - 1 - j;
      const LONG sx = p.src.Left + NearestSource(j, p.src.Width(), dstW);
      const DWORD raw = ReadRaw(src, sx, sy);
      if (p.keySrc && (raw & mask) >= (p.keyLow & mask) && (raw & mask) <= (p.keyHigh & mask)) continue;
      WriteRaw(dst, x, y, Convert(raw, src, dst));
    }
  }
}

void FillGeneric(const PixelBuffer& dst, const RECT& rect, DWORD rawColor) {
  for (LONG y = rect.Top; y < rect.Bottom; ++y)
    for (LONG x = rect.Left; x < rect.Right; ++x) WriteRaw(dst, x, y, rawColor);
}

}  // namespace vorn::plat
