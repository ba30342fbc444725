// The blit a game makes most, drawn where the caller stands: the platform surface's Blt and the
// library's surface wrappers both start with it. Internal to the library.
#pragma once

#include <cassert>
#include <cstddef>

#include "platform/blit/blit_small.h"
#include "platform/objects.h"

namespace vorn::plat {

template <int Bpp>
[[gnu::always_inline]] inline void SurfaceImpl::DrawStraight(const RECT& d, const SurfaceImpl& src, LONG sl, LONG st,
                                                             bool keyed) {
  const LONG w = d.Right - d.Left, h = d.Bottom - d.Top;
  if (!IsSmallRow(w, Bpp)) {
    BltStraightRows(d, src, {sl, st, sl + w, st + h}, keyed);  // records what it drew
    return;
  }
  BlitSmall<Bpp>({memory_.data() + std::ptrdiff_t(d.Top) * pitch_ + std::ptrdiff_t(d.Left) * Bpp, pitch_,
                  src.memory_.data() + std::ptrdiff_t(st) * src.pitch_ + std::ptrdiff_t(sl) * Bpp, src.pitch_, w, h},
                 keyed && src.srcKeysAny_ ? &src.srcKeyTest_ : nullptr);
  fill_.Drawn(d);
}

[[gnu::always_inline]] inline bool SurfaceImpl::BltStraight(const RECT& area, const RECT& dstRect,
                                                            IDirectDrawSurface7* srcSurface, const RECT& srcRect,
                                                            DWORD flags) {
  // Flags that read no effects record and change nothing but the key. Both surfaces' state is
  // one compare (see StraightState). An armed fault rule decides in Blt whether this call fails.
  SurfaceImpl* src = Own(srcSurface);
  assert(straight_ == StraightState() && (!src || src->straight_ == src->StraightState()));
  if ((flags & ~(DDBLT_KEYSRC | DDBLT_WAIT | DDBLT_DONOTWAIT)) || !src || src == this ||
      straight_ != (src->straight_ | kStraightTarget) || faults_.Armed())
    return false;
  // Read once, edge by edge: the rectangles may be anywhere, so the compiler would read them again.
  const LONG dl = dstRect.Left, dt = dstRect.Top, dr = dstRect.Right, db = dstRect.Bottom;
  const LONG sl = srcRect.Left, st = srcRect.Top, sr = srcRect.Right, sb = srcRect.Bottom;
  // Inside the area and both surfaces, so the sizes below cannot overflow; equal and positive
  // sizes also mean both are ordered and not empty. Spelled out: this runs on every blit.
  if (dl < area.Left || dt < area.Top || dr > area.Right || db > area.Bottom || dl < 0 || dt < 0 ||
      dr > LONG(width_) || db > LONG(height_) || sl < 0 || st < 0 || sr > LONG(src->width_) ||
      sb > LONG(src->height_))
    return false;
  const LONG w = dr - dl;
  const LONG h = db - dt;
  if (w <= 0 || h <= 0 || sr - sl != w || sb - st != h) return false;
  const bool keyed = (flags & DDBLT_KEYSRC) != 0;
  if (keyed && !src->hasSrcKey_) return false;

  const RECT d{dl, dt, dr, db};
  switch (bytesPerPixel_) {
    case 1: DrawStraight<1>(d, *src, sl, st, keyed); break;
    case 2: DrawStraight<2>(d, *src, sl, st, keyed); break;
    case 3: DrawStraight<3>(d, *src, sl, st, keyed); break;
    default: DrawStraight<4>(d, *src, sl, st, keyed); break;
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
