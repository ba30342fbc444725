// The generic blit and fill: every case, one pixel at a time, each pixel computed from the
// rules in blit.h on its own (blends in plain integer division). Slow on purpose; it is the
// reference the fast routines are tested against and the fallback for layout pairs no fast
// routine covers (conversions, palettized blends).
#include <cassert>
#include <cstdint>

#include "platform/blit/detail/blit.h"
#include "platform/blit/detail/pixel_io.h"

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

struct Colour {
  int r, g, b, a;  // 0..255; a is 255 where the layout has no alpha
};

Colour Unpack(DWORD raw, const PixelBuffer& b) {
  if (b.layout == PixelLayout::Pal8) {
    assert(b.palette);
    const PALETTEENTRY& e = b.palette[raw & 0xFF];
    return {e.peRed, e.peGreen, e.peBlue, 255};
  }
  const LayoutInfo& i = Info(b.layout);
  return {ExpandChannel(raw, i.rMask), ExpandChannel(raw, i.gMask), ExpandChannel(raw, i.bMask),
          i.aMask ? ExpandChannel(raw, i.aMask) : 255};
}

DWORD Pack(const Colour& c, const PixelBuffer& b) {
  if (b.layout == PixelLayout::Pal8) {
    assert(b.palette);
    return NearestPaletteIndex(b.palette, BYTE(c.r), BYTE(c.g), BYTE(c.b));
  }
  const DWORD aMask = Info(b.layout).aMask;
  const MaskRun alpha = RunOf(aMask);
  const DWORD a = aMask ? DWORD(c.a >> (8 - alpha.bits)) << alpha.shift : 0;
  return (PackRGB(b.layout, BYTE(c.r), BYTE(c.g), BYTE(c.b)) & ~aMask) | a;
}

// The weight of a source pixel in a blend, 0..255.
int BlendWeight(DWORD raw, const PixelBuffer& src, const BlitParams& p) {
  const int constant = p.alphaConst ? p.constAlpha : 255;
  if (!p.alphaSrc) return constant;
  assert(Info(src.layout).aMask);
  return (ExpandChannel(raw, Info(src.layout).aMask) * constant + 127) / 255;
}

int Mix(int s, int d, int a) { return (s * a + d * (255 - a) + 127) / 255; }

// A conversion keeps the colour and makes the pixel opaque.
DWORD Convert(DWORD raw, const PixelBuffer& src, const PixelBuffer& dst) {
  if (src.layout == dst.layout) return raw;
  Colour c = Unpack(raw, src);
  c.a = 255;
  return Pack(c, dst);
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
      if (!Blends(p)) {
        WriteRaw(dst, x, y, Convert(raw, src, dst));
        continue;
      }
      const int a = BlendWeight(raw, src, p);
      if (a == 0) continue;
      const Colour s = Unpack(raw, src), d = Unpack(ReadRaw(dst, x, y), dst);
      WriteRaw(dst, x, y, Pack({Mix(s.r, d.r, a), Mix(s.g, d.g, a), Mix(s.b, d.b, a), Mix(255, d.a, a)}, dst));
    }
  }
}

void FillGeneric(const PixelBuffer& dst, const RECT& rect, DWORD rawColor) {
  for (LONG y = rect.Top; y < rect.Bottom; ++y)
    for (LONG x = rect.Left; x < rect.Right; ++x) WriteRaw(dst, x, y, rawColor);
}

}  // namespace vorn::plat
