// The blit a game makes most, drawn where the caller stands: the platform surface's Blt and the
// library's surface wrappers both start with it. Internal to the library.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "platform/blit/detail/blit_small.h"
#include "platform/detail/objects.h"

namespace vorn::plat {

template <int Bpp>
[[gnu::always_inline]] inline void SurfaceImpl::DrawStraight(StraightCopy c, const RECT& dstRect,
                                                             const SurfaceImpl& src, const RECT& srcRect, bool keyed) {
  if (!IsSmallRow(c.width, Bpp)) {
    BltStraightRows(c, dstRect, src, srcRect, keyed);  // records what it drew
    return;
  }
  // Both stores wait for nothing (BltStraight checked): the block is copied straight.
  BlitSmall<Bpp>({store_.At<Bpp>(c.dstX, c.dstY), store_.Shape().pitch, src.store_.At<Bpp>(c.srcX, c.srcY),
                  src.store_.Shape().pitch, c.width, c.height},
                 keyed && src.srcKeysAny_ ? &src.srcKeyTest_ : nullptr);
  store_.DrewStraight(RECT{c.dstX, c.dstY, c.dstX + c.width, c.dstY + c.height});
}

[[gnu::always_inline]] inline bool SurfaceImpl::BltStraight(const RECT& area, const RECT& dstRect,
                                                            IDirectDrawSurface7* srcSurface, const RECT& srcRect,
                                                            DWORD flags) {
  // Flags that read no effects record and change nothing but the key. Both surfaces' state is
  // one compare (see StraightState). An armed fault rule decides in Blt whether this call fails.
  SurfaceImpl* src = Own(srcSurface);
  assert(straight_ == StraightState() && (!src || src->straight_ == src->StraightState()));
  if ((flags & ~(DDBLT_KEYSRC | DDBLT_WAIT | DDBLT_DONOTWAIT)) || !src || src == this ||
      straight_ != (src->straight_ | kStraightTarget) || store_.Shown() || faults_.Armed())
    return false;
  // The destination inside the area and this surface, then the source inside its surface and
  // of the same size. Edges are read once (the rectangles may be anywhere, so the compiler
  // would read them again) and sizes are exact in 64 bits, so equal, positive sizes also mean
  // both rectangles are ordered and not empty, whatever edges a caller gives. Spelled out,
  // destination first, so that few values are live at once: this runs on every blit.
  const LONG dl = dstRect.Left, dt = dstRect.Top, dr = dstRect.Right, db = dstRect.Bottom;
  if (dl < area.Left || dt < area.Top || dr > area.Right || db > area.Bottom || dl < 0 || dt < 0 ||
      dr > LONG(width_) || db > LONG(height_))
    return false;
  const std::int64_t w = std::int64_t(dr) - dl, h = std::int64_t(db) - dt;
  if (w <= 0 || h <= 0) return false;
  const LONG sl = srcRect.Left, st = srcRect.Top, sr = srcRect.Right, sb = srcRect.Bottom;
  if (sl < 0 || st < 0 || sr > LONG(src->width_) || sb > LONG(src->height_) || std::int64_t(sr) - sl != w ||
      std::int64_t(sb) - st != h)
    return false;
  const bool keyed = (flags & DDBLT_KEYSRC) != 0;
  if (keyed && !src->hasSrcKey_) return false;

  const StraightCopy c{dl, dt, sl, st, LONG(w), LONG(h)};
  switch (bytesPerPixel_) {
    case 1: DrawStraight<1>(c, dstRect, *src, srcRect, keyed); break;
    case 2: DrawStraight<2>(c, dstRect, *src, srcRect, keyed); break;
    case 3: DrawStraight<3>(c, dstRect, *src, srcRect, keyed); break;
    default: DrawStraight<4>(c, dstRect, *src, srcRect, keyed); break;
  }
  return true;
}

// Draws dst->Blt(&dstRect, src, &srcRect, flags, fx) at once when BltStraight can and dstRect
// also lies inside area (where the caller would otherwise cut it first); the effects record is
// never read then. False, having changed nothing, otherwise.
[[gnu::always_inline]] inline bool BltStraight(IDirectDrawSurface7* dst, const RECT& area, const RECT& dstRect,
                                               IDirectDrawSurface7* src, const RECT& srcRect, DWORD flags) {
  SurfaceImpl* surface = Own(dst);
  return surface && surface->BltStraight(area, dstRect, src, srcRect, flags);
}

}  // namespace vorn::plat
