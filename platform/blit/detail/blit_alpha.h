// The blend of the fast routines, a pixel at a time, with both layouts fixed at compile time:
// channels widen by bit repetition (as ExpandChannel does) and the rounded division by 255 runs
// as shifts. Draws exactly what blit.h's blend rule says; the generic routine spells the rule
// out with plain division, and the tests hold the two together. The vector routines finish
// their rows with BlendRow.
#pragma once

#include <cstddef>

#include "platform/blit/detail/blit_drive.h"
#include "platform/blit/detail/blit_routines.h"
#include "platform/blit/detail/pixel_io.h"

namespace vorn::plat::blit_detail {

// (x + 127) / 255, the nearest integer to x / 255, for x in [0, 255 * 255].
constexpr DWORD Div255(DWORD x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// A channel's place and size within a pixel, known at compile time.
template <DWORD Mask>
struct Channel {
  static constexpr MaskRun kRun = RunOf(Mask);
  static_assert(Mask != 0 && (kRun.bits == 1 || (kRun.bits >= 4 && kRun.bits <= 8)),
                "widening repeats the bits at most twice");
  // The channel widened to 8 bits: its bits, then its high bits again below them.
  static constexpr DWORD Widen(DWORD raw) {
    const DWORD v = (raw >> kRun.shift) & ((DWORD{1} << kRun.bits) - 1);
    if constexpr (kRun.bits == 8) return v;
    else if constexpr (kRun.bits == 1) return v * 255;
    else return (v << (8 - kRun.bits)) | (v >> (2 * kRun.bits - 8));
  }
  // An 8-bit value narrowed into place by dropping its low bits.
  static constexpr DWORD Narrow(DWORD v) { return (v >> (8 - kRun.bits)) << kRun.shift; }
};

static_assert(Channel<0x07E0>::Widen(0x07E0) == 0xFF && Channel<0xF800>::Widen(0x8000) == 0x84);
static_assert(Channel<0xF000>::Widen(0x7000) == 0x77 && Channel<0x8000>::Widen(0x8000) == 0xFF);

template <DWORD SrcMask, DWORD DstMask>
constexpr DWORD MixChannel(DWORD s, DWORD d, DWORD a) {
  return Channel<DstMask>::Narrow(Div255(Channel<SrcMask>::Widen(s) * a + Channel<DstMask>::Widen(d) * (255 - a)));
}

// What a blend routine needs of the parameters: the key (one that keys nothing when the blit
// has none, so rows test it without a branch) and the constant weight.
struct BlendSetup {
  KeyRange key;
  DWORD constant;
};

inline BlendSetup MakeBlend(const BlitParams& p, PixelLayout srcLayout) {
  // (raw & 0) - 1 is never <= 0.
  const KeyRange none{0, 1, 0};
  return {KeyActive(p, srcLayout) ? MakeKey(p, srcLayout) : none, p.alphaConst ? DWORD(p.constAlpha) : 255};
}

// Blends source pixel s over the destination pixel at d.
template <PixelLayout Src, PixelLayout Dst, bool PixelAlpha>
[[gnu::always_inline]] inline void BlendPixel(BYTE* d, DWORD s, const BlendSetup& b) {
  constexpr LayoutInfo si = Info(Src), di = Info(Dst);
  if (b.key.Keyed(s)) return;
  DWORD a = b.constant;
  if constexpr (PixelAlpha) a = Div255(Channel<si.aMask>::Widen(s) * a);
  if (a == 0) return;
  const DWORD v = LoadPixel<di.bytesPerPixel>(d);
  DWORD out = MixChannel<si.rMask, di.rMask>(s, v, a) | MixChannel<si.gMask, di.gMask>(s, v, a) |
              MixChannel<si.bMask, di.bMask>(s, v, a);
  if constexpr (di.aMask != 0)
    out |= Channel<di.aMask>::Narrow(Div255(255 * a + Channel<di.aMask>::Widen(v) * (255 - a)));
  StorePixel<di.bytesPerPixel>(d, out);
}

// count source pixels from src, side by side, over as many destination pixels from dst.
template <PixelLayout Src, PixelLayout Dst, bool PixelAlpha>
[[gnu::always_inline]] inline void BlendRow(BYTE* dst, const BYTE* src, LONG count, const BlendSetup& b) {
  constexpr int kSrcBpp = Info(Src).bytesPerPixel, kDstBpp = Info(Dst).bytesPerPixel;
  for (LONG k = 0; k < count; ++k, dst += kDstBpp, src += kSrcBpp)
    BlendPixel<Src, Dst, PixelAlpha>(dst, LoadPixel<kSrcBpp>(src), b);
}

// Lists of layouts the blend tables are built over.
template <PixelLayout... Layouts>
struct LayoutList {};

// Installs Add::template For<Src, Dst, PixelAlpha>() for every source and destination of the
// list, by pixel alpha only where the source has alpha.
template <class Add, PixelLayout Src, PixelLayout... Dsts>
void AddBlendsFrom(RoutineTable& t, LayoutList<Dsts...>) {
  ((t.blends[RoutineTable::BlendIndex(Src, Dsts, Add::kMapped, false)] = Add::template For<Src, Dsts, false>()), ...);
  if constexpr (Info(Src).aMask != 0)
    ((t.blends[RoutineTable::BlendIndex(Src, Dsts, Add::kMapped, true)] = Add::template For<Src, Dsts, true>()), ...);
}

template <class Add, PixelLayout... Layouts>
void AddBlends(RoutineTable& t, LayoutList<Layouts...> all) {
  (AddBlendsFrom<Add, Layouts>(t, all), ...);
}

}  // namespace vorn::plat::blit_detail
