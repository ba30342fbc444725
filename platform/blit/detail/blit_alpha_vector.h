// Straight (unstretched, unmirrored across) blends in vectors, written once over an instruction
// set's operations. Like blit_vector_routines.h, a file includes this only inside its
// instruction-set region and after all other headers, and names its operations after its set.
//
// Onto 4-byte pixels a vector holds V::kPixels pixels widened to 32-bit lanes of 8-bit channels
// (alpha or unused bits, red, green, blue from the top byte down), whatever their layout;
// channels blend in 16-bit lanes and are narrowed back into the destination's layout. Onto
// 2-byte pixels, twice as many at once, as planes: one vector of 16-bit lanes per channel, so no
// pixel is ever widened to 32 bits. Rows end with BlendRow, a pixel at a time. Stretched and
// mirrored-across blends stay with the portable routines.
//
// V supplies, over its register type Reg (kPixels 32-bit lanes):
//   Splat(v), Load<Bpp>(p), Store<Bpp>(p, r) (pixels of Bpp = 2 or 4 bytes, zero-extended);
//   And, Or, AndNot(a, b) = ~a & b, Sub32, Shl32<n>, Shr32<n>, Eq32, LessEqualU32;
//   Select(mask, ifSet, ifClear), AllSet(mask), AnySet(mask);
//   UnpackLo8/UnpackHi8 (bytes of each half of a 128-bit lane into 16-bit lanes), PackUs16
//   (their inverse), Mul16, Add16, Shr16<n>;
//   WeightsLo/WeightsHi(a): each lane's low byte in the four 16-bit lanes UnpackLo8/UnpackHi8
//   give that lane's channels;
//   Shl16<n>, Sub16, Eq16, LessEqualU16, and Pack32To16(lo, hi): the 2 * kPixels lanes of lo
//   then hi, each below 0x10000, as 16-bit lanes in order.
#pragma once

#include <cstddef>

#include "platform/blit/detail/blit_alpha.h"

namespace vorn::plat::blit_detail {

// The channel of Mask widened to 8 bits at bit To of the lane.
template <class V, DWORD Mask, int To>
[[gnu::always_inline]] inline typename V::Reg WidenLane(typename V::Reg raw) {
  constexpr MaskRun run = Channel<Mask>::kRun;
  const auto v = V::And(V::template Shr32<run.shift>(raw), V::Splat((DWORD{1} << run.bits) - 1));
  if constexpr (run.bits == 1) return V::template Shl32<To>(V::Sub32(V::template Shl32<8>(v), v));
  else return V::template Shl32<To>(V::Or(V::template Shl32<8 - run.bits>(v), V::template Shr32<2 * run.bits - 8>(v)));
}

// The 8-bit channel at bit From of the lane narrowed into the place of Mask.
template <class V, DWORD Mask, int From>
[[gnu::always_inline]] inline typename V::Reg NarrowLane(typename V::Reg v) {
  constexpr MaskRun run = Channel<Mask>::kRun;
  constexpr int top = From + 8 - run.bits;  // where the bits that are kept start
  if constexpr (top >= run.shift) return V::And(V::template Shr32<top - run.shift>(v), V::Splat(Mask));
  else return V::And(V::template Shl32<run.shift - top>(v), V::Splat(Mask));
}

template <class V, PixelLayout L>
[[gnu::always_inline]] inline typename V::Reg ToLanes(typename V::Reg raw) {
  constexpr LayoutInfo i = Info(L);
  if constexpr (i.bytesPerPixel == 4) {
    return raw;  // 8-bit channels in place already
  } else {
    const auto rgb = V::Or(V::Or(WidenLane<V, i.rMask, 16>(raw), WidenLane<V, i.gMask, 8>(raw)),
                           WidenLane<V, i.bMask, 0>(raw));
    if constexpr (i.aMask != 0) return V::Or(rgb, WidenLane<V, i.aMask, 24>(raw));
    else return rgb;
  }
}

// Unused bits come out zero.
template <class V, PixelLayout L>
[[gnu::always_inline]] inline typename V::Reg FromLanes(typename V::Reg v) {
  constexpr LayoutInfo i = Info(L);
  if constexpr (i.bytesPerPixel == 4) {
    return i.aMask != 0 ? v : V::And(v, V::Splat(0x00FFFFFF));
  } else {
    const auto rgb = V::Or(V::Or(NarrowLane<V, i.rMask, 16>(v), NarrowLane<V, i.gMask, 8>(v)),
                           NarrowLane<V, i.bMask, 0>(v));
    if constexpr (i.aMask != 0) return V::Or(rgb, NarrowLane<V, i.aMask, 24>(v));
    else return rgb;
  }
}

// Div255 in every 16-bit lane.
template <class V>
[[gnu::always_inline]] inline typename V::Reg Div255Lanes(typename V::Reg x) {
  x = V::Add16(x, V::Splat(0x00800080));
  return V::template Shr16<8>(V::Add16(x, V::template Shr16<8>(x)));
}

// Every channel (s * a + d * (255 - a) + 127) / 255, a (0..255) in each lane's low byte.
template <class V>
[[gnu::always_inline]] inline typename V::Reg MixLanes(typename V::Reg s, typename V::Reg d, typename V::Reg a) {
  const auto half = [](auto sh, auto dh, auto ah) [[gnu::always_inline]] {
    const auto nah = V::AndNot(ah, V::Splat(0x00FF00FF));  // 255 - a
    return Div255Lanes<V>(V::Add16(V::Mul16(sh, ah), V::Mul16(dh, nah)));
  };
  return V::PackUs16(half(V::UnpackLo8(s), V::UnpackLo8(d), V::WeightsLo(a)),
                     half(V::UnpackHi8(s), V::UnpackHi8(d), V::WeightsHi(a)));
}

template <class V, PixelLayout Src, PixelLayout Dst, bool PixelAlpha, bool Keyed>
void BlendRowVector(BYTE* dst, const BYTE* src, LONG count, const BlendSetup& b) {
  constexpr int kSrcBpp = Info(Src).bytesPerPixel, kDstBpp = Info(Dst).bytesPerPixel;
  const auto constant = V::Splat(b.constant), opaque = V::Splat(0xFF000000), zero = V::Splat(0),
             full = V::Splat(255);
  const auto keyMask = V::Splat(b.key.mask), keyLow = V::Splat(b.key.low), keySpan = V::Splat(b.key.span);
  LONG k = 0;
  for (; k + V::kPixels <= count; k += V::kPixels) {
    const auto raw = V::template Load<kSrcBpp>(src + std::ptrdiff_t(k) * kSrcBpp);
    const auto s = ToLanes<V, Src>(raw);
    auto a = constant;
    if constexpr (PixelAlpha)
      a = b.constant == 255 ? V::template Shr32<24>(s) : Div255Lanes<V>(V::Mul16(V::template Shr32<24>(s), constant));
    // A keyed pixel weighs nothing.
    if constexpr (Keyed) a = V::AndNot(V::LessEqualU32(V::Sub32(V::And(raw, keyMask), keyLow), keySpan), a);
    const auto clear = V::Eq32(a, zero);
    if (V::AllSet(clear)) continue;
    BYTE* d = dst + std::ptrdiff_t(k) * kDstBpp;
    // The source counts as opaque in the alpha channel: that gives the destination's new alpha.
    const auto over = V::Or(s, opaque);
    if (V::AllSet(V::Eq32(a, full))) {
      V::template Store<kDstBpp>(d, FromLanes<V, Dst>(over));
      continue;
    }
    const auto old = V::template Load<kDstBpp>(d);
    const auto out = FromLanes<V, Dst>(MixLanes<V>(over, ToLanes<V, Dst>(old), a));
    V::template Store<kDstBpp>(d, V::AnySet(clear) ? V::Select(clear, old, out) : out);
  }
  BlendRow<Src, Dst, PixelAlpha>(dst + std::ptrdiff_t(k) * kDstBpp, src + std::ptrdiff_t(k) * kSrcBpp, count - k, b);
}

// Planes: 2 * V::kPixels pixels as one vector of 16-bit lanes per channel, each 0..255.
template <class V>
struct Planes {
  typename V::Reg a, r, g, b;
};

// A 16-bit value twice, for splatting into 16-bit lanes.
constexpr DWORD Twice(DWORD v) { return v | v << 16; }

template <class V, DWORD Mask>
[[gnu::always_inline]] inline typename V::Reg WidenPlane(typename V::Reg raw) {
  constexpr MaskRun run = Channel<Mask>::kRun;
  const auto v = V::And(V::template Shr16<run.shift>(raw), V::Splat(Twice((DWORD{1} << run.bits) - 1)));
  if constexpr (run.bits == 1) return V::Sub16(V::template Shl16<8>(v), v);
  else return V::Or(V::template Shl16<8 - run.bits>(v), V::template Shr16<2 * run.bits - 8>(v));
}

template <class V, DWORD Mask>
[[gnu::always_inline]] inline typename V::Reg NarrowPlane(typename V::Reg v) {
  constexpr MaskRun run = Channel<Mask>::kRun;
  return V::template Shl16<run.shift>(V::template Shr16<8 - run.bits>(v));
}

// The planes of 2 * V::kPixels pixels of layout L from p, and the raw key test's mask.
template <class V, PixelLayout L, bool Keyed>
[[gnu::always_inline]] inline Planes<V> LoadPlanes(const BYTE* p, const KeyRange& key, typename V::Reg& keyed) {
  constexpr LayoutInfo i = Info(L);
  if constexpr (i.bytesPerPixel == 4) {
    const auto lo = V::template Load<4>(p), hi = V::template Load<4>(p + 4 * V::kPixels);
    if constexpr (Keyed) {
      const auto test = [&](auto raw) [[gnu::always_inline]] {
        const auto t = V::Sub32(V::And(raw, V::Splat(key.mask)), V::Splat(key.low));
        return V::template Shr32<16>(V::LessEqualU32(t, V::Splat(key.span)));
      };
      keyed = V::Pack32To16(test(lo), test(hi));
    }
    const auto ff = V::Splat(0xFF);
    const auto plane = [&](auto shifted) [[gnu::always_inline]] {
      return V::Pack32To16(V::And(shifted(lo), ff), V::And(shifted(hi), ff));
    };
    return {V::Pack32To16(V::template Shr32<24>(lo), V::template Shr32<24>(hi)),
            plane([](auto x) { return V::template Shr32<16>(x); }),
            plane([](auto x) { return V::template Shr32<8>(x); }),
            plane([](auto x) { return x; })};
  } else {
    const auto raw = V::template Load<4>(p);  // a whole vector of 16-bit pixels
    if constexpr (Keyed) {
      const auto t = V::Sub16(V::And(raw, V::Splat(Twice(key.mask))), V::Splat(Twice(key.low)));
      keyed = V::LessEqualU16(t, V::Splat(Twice(key.span)));
    }
    Planes<V> q{V::Splat(0), WidenPlane<V, i.rMask>(raw), WidenPlane<V, i.gMask>(raw), WidenPlane<V, i.bMask>(raw)};
    if constexpr (i.aMask != 0) q.a = WidenPlane<V, i.aMask>(raw);
    return q;
  }
}

// Planes as pixels of layout L (2 bytes); unused bits come out zero.
template <class V, PixelLayout L>
[[gnu::always_inline]] inline typename V::Reg PackPlanes(const Planes<V>& q) {
  constexpr LayoutInfo i = Info(L);
  const auto rgb =
      V::Or(V::Or(NarrowPlane<V, i.rMask>(q.r), NarrowPlane<V, i.gMask>(q.g)), NarrowPlane<V, i.bMask>(q.b));
  if constexpr (i.aMask != 0) return V::Or(rgb, NarrowPlane<V, i.aMask>(q.a));
  else return rgb;
}

// Onto 2-byte pixels, in planes.
template <class V, PixelLayout Src, PixelLayout Dst, bool PixelAlpha, bool Keyed>
void BlendRowPlanes(BYTE* dst, const BYTE* src, LONG count, const BlendSetup& b) {
  constexpr int kSrcBpp = Info(Src).bytesPerPixel;
  constexpr LayoutInfo di = Info(Dst);
  static_assert(di.bytesPerPixel == 2);
  constexpr LONG kBlock = 2 * V::kPixels;
  const auto constant = V::Splat(Twice(b.constant)), zero = V::Splat(0), full = V::Splat(Twice(255));
  LONG k = 0;
  for (; k + kBlock <= count; k += kBlock) {
    typename V::Reg keyed = zero;
    Planes<V> s = LoadPlanes<V, Src, Keyed>(src + std::ptrdiff_t(k) * kSrcBpp, b.key, keyed);
    auto a = constant;
    if constexpr (PixelAlpha) a = b.constant == 255 ? s.a : Div255Lanes<V>(V::Mul16(s.a, constant));
    if constexpr (Keyed) a = V::AndNot(keyed, a);
    const auto clear = V::Eq16(a, zero);
    if (V::AllSet(clear)) continue;
    BYTE* d = dst + std::ptrdiff_t(k) * 2;
    s.a = full;  // the source counts as opaque in the alpha channel
    if (V::AllSet(V::Eq16(a, full))) {
      V::template Store<4>(d, PackPlanes<V, Dst>(s));
      continue;
    }
    const auto old = V::template Load<4>(d);
    const auto na = V::AndNot(a, full);
    const auto mix = [&](auto sp, auto dp) [[gnu::always_inline]] {
      return Div255Lanes<V>(V::Add16(V::Mul16(sp, a), V::Mul16(dp, na)));
    };
    Planes<V> out{zero, mix(s.r, WidenPlane<V, di.rMask>(old)), mix(s.g, WidenPlane<V, di.gMask>(old)),
                  mix(s.b, WidenPlane<V, di.bMask>(old))};
    if constexpr (di.aMask != 0) out.a = mix(full, WidenPlane<V, di.aMask>(old));
    const auto packed = PackPlanes<V, Dst>(out);
    V::template Store<4>(d, V::AnySet(clear) ? V::Select(clear, old, packed) : packed);
  }
  BlendRow<Src, Dst, PixelAlpha>(dst + std::ptrdiff_t(k) * 2, src + std::ptrdiff_t(k) * kSrcBpp, count - k, b);
}

template <class V, PixelLayout Src, PixelLayout Dst, bool PixelAlpha, bool Keyed>
void BlendRowAny(BYTE* dst, const BYTE* src, LONG count, const BlendSetup& b) {
  if constexpr (Info(Dst).bytesPerPixel == 2) BlendRowPlanes<V, Src, Dst, PixelAlpha, Keyed>(dst, src, count, b);
  else BlendRowVector<V, Src, Dst, PixelAlpha, Keyed>(dst, src, count, b);
}

template <class V, PixelLayout Src, PixelLayout Dst, bool PixelAlpha>
void BlendBlitVector(const PixelBuffer& dst, const PixelBuffer& src, const BlitParams& p) {
  RECT c;
  if (!Written(p, c)) return;
  const BlendSetup b = MakeBlend(p, src.layout);
  const std::ptrdiff_t offset = StraightSourceOffset(p, c, Info(Src).bytesPerPixel);
  const bool keyed = KeyActive(p, src.layout);
  for (Rows r(dst, src, p, c); r.More(); r.Next()) {
    if (keyed) BlendRowAny<V, Src, Dst, PixelAlpha, true>(r.Dst(), r.Src() + offset, c.Width(), b);
    else BlendRowAny<V, Src, Dst, PixelAlpha, false>(r.Dst(), r.Src() + offset, c.Width(), b);
  }
}

template <class V>
struct VectorBlends {
  static constexpr bool kMapped = false;
  template <PixelLayout Src, PixelLayout Dst, bool PixelAlpha>
  static BlitRoutine For() {
    return BlendBlitVector<V, Src, Dst, PixelAlpha>;
  }
};

// Every layout of 2- and 4-byte pixels; 3-byte ones stay with the portable routines.
template <class V>
void AddVectorBlends(RoutineTable& t) {
  AddBlends<VectorBlends<V>>(t, LayoutList<PixelLayout::RGB565, PixelLayout::RGB555, PixelLayout::ARGB1555,
                                           PixelLayout::ARGB4444, PixelLayout::XRGB8888, PixelLayout::ARGB8888>{});
}

}  // namespace vorn::plat::blit_detail
