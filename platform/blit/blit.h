// The software blitter: copies, nearest-neighbour stretches, source colour keys, mirrors and
// colour fills between pixel buffers. Callers have already validated and clipped rectangles;
// nothing here allocates.
#pragma once

#include "platform/pixel_buffer.h"

namespace plat {

struct BlitParams {
  RECT src{};        // source rectangle, inside the source buffer
  RECT dst{};        // full destination rectangle: src maps onto it (stretched when sizes differ)
  RECT clip{};       // the part of dst that is written (inside dst and inside the destination buffer)
  bool keySrc = false;
  DWORD keyLow = 0;  // source colour key range, raw source pixel values, inclusive
  DWORD keyHigh = 0;
  bool mirrorLeftRight = false;
  bool mirrorUpDown = false;
};

// Blits src onto dst. Source and destination may be the same buffer only when the rectangles
// do not overlap. Pixels are converted when the layouts differ.
void Blit(const PixelBuffer& dst, const PixelBuffer& src, const BlitParams& params);

// Fills rect (inside the buffer) with a raw pixel value of the buffer's own layout.
void Fill(const PixelBuffer& dst, const RECT& rect, DWORD rawColor);

}  // namespace plat
