// Blits, fills and their clipping (declared in gen_surface.h and surface_blt.h).
#include "surfaces/detail/surface_blt.h"

#include <cstdint>
#include <utility>

#include "surfaces/gen_surface.h"

namespace {

// Two's-complement 32-bit arithmetic: extreme rectangles wrap as the platform's integers do
// instead of overflowing.
LONG Add32(LONG a, LONG b) { return static_cast<LONG>(static_cast<DWORD>(a) + static_cast<DWORD>(b)); }
LONG Sub32(LONG a, LONG b) { return static_cast<LONG>(static_cast<DWORD>(a) - static_cast<DWORD>(b)); }
LONG Mul32(LONG a, LONG b) { return static_cast<LONG>(static_cast<DWORD>(a) * static_cast<DWORD>(b)); }

// a * b div c with the product wrapped to 32 bits and the quotient truncated toward zero. ClipRects
// never divides by a zero length; a direct caller's zero gives no offset instead of a fault, and
// the 64-bit division keeps the one overflowing quotient (minimum over -1) wrapping too.
LONG ScaleDiv(LONG a, LONG b, LONG c) {
  if (c == 0) return 0;
  return static_cast<LONG>(static_cast<DWORD>(static_cast<std::int64_t>(Mul32(a, b)) / c));
}

// The bodies of the public routines below. A library built position-independent may have its
// exported functions replaced at load time, so the compiler calls them out of line even from
// this file; every blit pays these, so Blt uses the internal ones, which inline.
void Normalize(TRect& R) {
  if (R.Top > R.Bottom) std::swap(R.Top, R.Bottom);
  if (R.Left > R.Right) std::swap(R.Left, R.Right);
}

bool Axis(LONG& DLow, LONG& DHigh, LONG& SLow, LONG& SHigh, LONG CLow, LONG CHigh, LONG DLen, LONG SLen) {
  if (CHigh < DLow || CLow > DHigh) return false;
  const LONG SHigh0 = SHigh;
  const LONG DHigh0 = DHigh;
  if (CHigh < DHigh) {
    SHigh = Add32(SLow, ScaleDiv(Sub32(CHigh, DLow), SLen, DLen));
    DHigh = CHigh;
  }
  if (CLow > DLow) {
    SLow = Sub32(SHigh0, ScaleDiv(Sub32(DHigh0, CLow), SLen, DLen));
    DLow = CLow;
  }
  return true;
}

bool ClipPair(TRect& D, TRect& S, const TRect& Area) {
  Normalize(S);
  Normalize(D);
  TRect C = Area;
  Normalize(C);
  const LONG dWidth = Sub32(D.Right, D.Left);
  const LONG sWidth = Sub32(S.Right, S.Left);
  const LONG dHeight = Sub32(D.Bottom, D.Top);
  const LONG sHeight = Sub32(S.Bottom, S.Top);
  return Axis(D.Left, D.Right, S.Left, S.Right, C.Left, C.Right, dWidth, sWidth) &&
         Axis(D.Top, D.Bottom, S.Top, S.Bottom, C.Top, C.Bottom, dHeight, sHeight);
}

// Where blits onto the surface are clipped: its clip rectangle, or the whole surface.
TRect ClipArea(const TVornGenSurface& Dest) {
  return Dest.FUseClip ? Dest.FClipRect : TRect{0, 0, Dest.FWidth, Dest.FHeight};
}

// Whether a blit reflects its source rectangle into the mirror image's coordinates.
bool Mirrors(const TVornGenSurface* Source, const DDBLTFX* Fx) {
  return Fx && Source && (Fx->dwDDFX == DDBLTFX_MIRRORLEFTRIGHT || Fx->dwDDFX == DDBLTFX_MIRRORUPDOWN);
}

// Blt's way for rectangles to be cut or reflected first, and for the primary surface. Kept out
// of Blt, so that the common call passes straight on.
[[gnu::noinline]] HRESULT BltCut(TVornGenSurface& Dest, TVornGenSurface* Source, const TRect& DestRect,
                                 const TRect& SrcRect, DWORD Flags, DDBLTFX* Fx) {
  TRect D = DestRect;
  TRect S = SrcRect;
  IDirectDrawSurface7* src = Source ? Source->FSurface.Get() : nullptr;

  // The primary surface shows the screen: the platform clips it to the window itself.
  if (Dest.FOwner && Dest.FOwner->Primary.get() == &Dest) return Dest.FSurface->Blt(&D, src, &S, Flags, Fx);

  if (!ClipPair(D, S, ClipArea(Dest))) return DD_OK;

  // The caller names the part of the mirror image it wants; reflect it into the source's own
  // coordinates. Only the single mirror values are adjusted, as the platform expects.
  if (Fx && Source) {
    if (Fx->dwDDFX == DDBLTFX_MIRRORLEFTRIGHT) {
      S = {Sub32(Source->FWidth, S.Right), S.Top, Sub32(Source->FWidth, S.Left), S.Bottom};
    } else if (Fx->dwDDFX == DDBLTFX_MIRRORUPDOWN) {
      S = {S.Left, Sub32(Source->FHeight, S.Bottom), S.Right, Sub32(Source->FHeight, S.Top)};
    }
  }
  return Dest.FSurface->Blt(&D, src, &S, Flags, Fx);
}

}  // namespace

namespace vorn {

void NormalizeRect(TRect& R) { Normalize(R); }

bool ClipAxis(LONG& DLow, LONG& DHigh, LONG& SLow, LONG& SHigh, LONG CLow, LONG CHigh, LONG DLen, LONG SLen) {
  return Axis(DLow, DHigh, SLow, SHigh, CLow, CHigh, DLen, SLen);
}

bool ClipRects(TRect& D, TRect& S, const TRect& ClipRect) { return ClipPair(D, S, ClipRect); }

}  // namespace vorn

HRESULT TVornGenSurface::Blt(TVornGenSurface* Source, const TRect& DestRect, const TRect& SrcRect, DWORD Flags,
                             DDBLTFX* Fx) {
  // A surface without its platform surface (released with its display) has nothing to draw on.
  if (!FSurface) return DDERR_INVALIDOBJECT;
  // Mostly the rectangles are in order, the destination lies inside the clip area and no mirror
  // is asked for: there is nothing to cut or reflect, and the rectangles reach the platform as
  // given (on the primary surface too, which always gets them so).
  if (Mirrors(Source, Fx) || !ClipArea(*this).Contains(DestRect) || !DestRect.IsOrdered() || !SrcRect.IsOrdered())
    return BltCut(*this, Source, DestRect, SrcRect, Flags, Fx);
  // The platform only reads the rectangles: passing the caller's own makes this a jump.
  return FSurface->Blt(const_cast<TRect*>(&DestRect), Source ? Source->FSurface.Get() : nullptr,
                       const_cast<TRect*>(&SrcRect), Flags, Fx);
}

void TVornGenSurface::FillRect(const TRect& Rect, DWORD Color) {
  DDBLTFX fx{};
  fx.dwSize = kSizeDDBLTFX;
  fx.dwFillColor = Color;
  Blt(nullptr, Rect, Rect, DDBLT_WAIT | DDBLT_COLORFILL, &fx);
}

HRESULT TVornGenSurface::BltToBackBuffer(const TRect& DestRect, const TRect& SrcRect, DWORD Flags, DDBLTFX* Fx) {
  // Without a display, or before it has a back buffer, there is nothing to draw onto.
  if (!FOwner || !FOwner->BackBuffer) return DDERR_INVALIDOBJECT;
  return FOwner->BackBuffer->Blt(this, DestRect, SrcRect, Flags, Fx);
}
