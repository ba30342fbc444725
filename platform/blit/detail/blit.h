// The software blitter: copies, nearest-neighbour stretches, source colour keys, mirrors, alpha
// blending and colour fills between pixel buffers. Callers have already validated and clipped rectangles;
// nothing here allocates.
//
// What a blit draws, pixel by pixel (the generic routine spells this out; every fast routine
// must draw exactly the same):
// - Only destination pixels inside clip ∩ dst are written. An empty source or destination
//   rectangle draws nothing.
// - Destination pixel (x, y) takes one source pixel, picked on each axis independently over the
//   full rectangles: with i = x - dst.Left (i = dst.Width() - 1 - (x - dst.Left) when mirrored
//   left-right), source x = src.Left + ((2i + 1) * src.Width()) / (2 * dst.Width()), in exact
//   integer arithmetic. That is the source pixel under the destination pixel's centre, so a
//   2x enlargement repeats every pixel twice and clipping never changes which source pixel a
//   destination pixel shows. Rows likewise, with mirrorUpDown.
// - With keySrc, a source pixel whose raw value, masked to the layout's meaningful bits
//   (KeyMask: the index on Pal8, the colour bits on RGB555/RGB888/XRGB8888, alpha included
//   where the layout has one), lies in [keyLow & mask, keyHigh & mask] leaves the destination
//   pixel unchanged. A range whose masked ends are reversed keys nothing.
// - Same layout: the raw value is copied. Different layouts: Pal8 sources go through their
//   palette, RGB sources through ExpandChannel; RGB destinations take PackRGB, Pal8 destinations
//   NearestPaletteIndex over their palette.
// - Blending (alphaSrc or alphaConst) draws the picked source pixel over the destination pixel
//   instead, in straight (not premultiplied) alpha. After the key, its weight a (0..255) is the
//   source pixel's alpha widened by ExpandChannel (alphaSrc; the source layout has alpha), the
//   constant (alphaConst), or with both (as * constAlpha + 127) / 255. a = 0 leaves the
//   destination pixel as it is. Otherwise each of red, green and blue (Pal8 through its palette,
//   RGB through ExpandChannel, on both sides) becomes (s * a + d * (255 - a) + 127) / 255, the
//   nearest integer (255 being odd, there is never a tie), so a = 255 gives the source colour;
//   a destination alpha becomes (255 * a + da * (255 - a) + 127) / 255, the source counting as
//   opaque. The result is stored as PackRGB stores (low bits dropped, unused bits zero, alpha
//   narrowed the same way), NearestPaletteIndex on Pal8 destinations.
// - Fill stores the raw value's low bytes (as many as the layout's pixel has).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/pixel_buffer.h"

namespace vorn::plat {

struct BlitParams {
  RECT src{};        // source rectangle, inside the source buffer
  RECT dst{};        // full destination rectangle: src maps onto it (stretched when sizes differ)
  RECT clip{};       // the part of dst that is written (inside dst and inside the destination buffer)
  bool keySrc = false;
  DWORD keyLow = 0;  // source colour key range, raw source pixel values, inclusive
  DWORD keyHigh = 0;
  bool mirrorLeftRight = false;
  bool mirrorUpDown = false;
  bool alphaSrc = false;    // blend by each source pixel's alpha (sources with alpha only)
  bool alphaConst = false;  // blend by constAlpha (with alphaSrc: by their product)
  BYTE constAlpha = 255;    // 0 transparent .. 255 opaque
};

// Whether a blit blends rather than copies.
constexpr bool Blends(const BlitParams& p) { return p.alphaSrc || p.alphaConst; }

// A constant alpha of bitDepth bits (1 to 8; 0 counts as 8) widened to 0..255 the way
// ExpandChannel widens a channel of that many bits, so 2^bitDepth - 1 is opaque; nothing for
// other depths or a value beyond the depth.
constexpr std::optional<BYTE> WidenConstantAlpha(DWORD value, DWORD bitDepth) {
  if (bitDepth == 0) bitDepth = 8;
  if (bitDepth > 8 || value >> bitDepth) return std::nullopt;
  return ExpandChannel(value, (DWORD{1} << bitDepth) - 1);
}

// Blits src onto dst. Source and destination may be the same buffer only when the rectangles
// do not overlap. Pixels are converted when the layouts differ.
void Blit(const PixelBuffer& dst, const PixelBuffer& src, const BlitParams& params);

namespace blit_detail {
struct StraightBlock;
struct KeyRange;
}  // namespace blit_detail
// Copies an unscaled block between buffers of one layout, of pixels of bpp bytes, through the
// row kernels of the best instruction set; with a key, source pixels it covers leave the
// destination as it is. What Blit draws for the same copy, without working out its geometry.
void BlitBlock(int bpp, const blit_detail::StraightBlock& b, const blit_detail::KeyRange* key);

// Fills rect (inside the buffer) with a raw pixel value of the buffer's own layout.
void Fill(const PixelBuffer& dst, const RECT& rect, DWORD rawColor);

// The bits of a raw pixel that a colour key compares.
constexpr DWORD KeyMask(PixelLayout layout) {
  if (layout == PixelLayout::Pal8) return 0xFF;
  const LayoutInfo& i = Info(layout);
  return i.rMask | i.gMask | i.bMask | i.aMask;
}

// --- Routine selection. Blit and Fill pick their routine from tables built once per
// instruction set; tests and benchmarks reach every variant through these.

using BlitRoutine = void (*)(const PixelBuffer& dst, const PixelBuffer& src, const BlitParams& params);
using FillRoutine = void (*)(const PixelBuffer& dst, const RECT& rect, DWORD rawColor);

// The one routine that handles every case, a pixel at a time.
void BlitGeneric(const PixelBuffer& dst, const PixelBuffer& src, const BlitParams& params);
void FillGeneric(const PixelBuffer& dst, const RECT& rect, DWORD rawColor);

enum class BlitIsa : std::uint8_t { Portable, SSE2, AVX2 };
inline constexpr int kBlitIsaCount = 3;

bool IsaAvailable(BlitIsa isa);  // whether this machine runs the isa's routines
BlitIsa BestIsa();                // the isa Blit and Fill use, chosen once

// The routine for a blit between two layouts with the given parameters (only the key, mirror
// and size relations matter, not the positions) from the isa's table; BlitGeneric where no
// fast routine exists. The isa must be available.
BlitRoutine SelectBlit(PixelLayout srcLayout, PixelLayout dstLayout, const BlitParams& params, BlitIsa isa);
FillRoutine SelectFill(PixelLayout layout, BlitIsa isa);

}  // namespace vorn::plat
