// BMP row routines written once over a vector type: 24- and 32-bit rows into the common 16- and
// 32-bit formats, sixteen pixels at a time, the plain routine finishing each row. A file
// includes this only inside its instruction-set region and after all other headers; each names
// its vector type after its instruction set, so no instantiation here is shared between files
// and each is compiled for its set alone.
//
// Vec supplies: Reg; kLanes, the 32-bit lanes of a register (4 or 8); Lanes<SrcBytes, K>(src),
// the K-th group of kLanes of sixteen source pixels as B G R A lanes (the fourth byte of a
// 24-bit pixel 0), reading only the sixteen pixels' bytes; Srl<Bits>, And, Or, Splat, Zero;
// Store(p, reg); Pack16(lo, hi), the low 16 bits of the lanes of two registers, in order.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "surfaces/detail/bmp_rows_fixed.h"

namespace vorn::bmp_rows_detail {

// The channel of Mask taken from lanes whose component sits at bit Position: moved down by the
// bits it drops and the place it lands, then masked.
template <class Vec, DWORD Mask, int Position>
typename Vec::Reg Take(typename Vec::Reg lanes) {
  constexpr Channel c = ChannelOf(Mask);
  if constexpr (c.shift >= 32) {
    return Vec::Zero();
  } else {
    static_assert(std::popcount(Mask) == 8 - c.drop, "one run of at most 8 bits");
    constexpr int right = Position + c.drop - c.shift;
    static_assert(right >= 0);
    return Vec::And(Vec::template Srl<right>(lanes), Vec::Splat(Mask));
  }
}

// Source pixels, each in a lane as B G R A bytes, into pixel values.
template <class Vec, int SrcBytes, class F>
typename Vec::Reg Pixels(typename Vec::Reg bgra) {
  const auto rgb = Vec::Or(Vec::Or(Take<Vec, F::kR, 16>(bgra), Take<Vec, F::kG, 8>(bgra)), Take<Vec, F::kB, 0>(bgra));
  if constexpr (SrcBytes == 4) return Vec::Or(rgb, Take<Vec, F::kA, 24>(bgra));
  else return Vec::Or(rgb, Vec::Splat(Place<F::kA>(255)));  // 24-bit pixels are opaque
}

template <class Vec, int SrcBytes, class F>
struct VectorRow {
  static void Run(const TBmpRowConverter& self, const BYTE* src, BYTE* dst, std::int64_t pixels) {
    std::int64_t i = 0;
    for (; i + 16 <= pixels; i += 16, src += 16 * SrcBytes, dst += 16 * F::kBytes)
      Sixteen(src, dst, std::make_index_sequence<16 / Vec::kLanes / (4 / F::kBytes)>());
    ScalarRow<SrcBytes, F>::Run(self, src, dst, pixels - i);
  }

 private:
  // Each K stores one register: of 32-bit pixels from one group of lanes, of 16-bit pixels
  // packed from two. The groups are named at compile time, so they stay in registers.
  template <std::size_t... K>
  static void Sixteen(const BYTE* src, BYTE* dst, std::index_sequence<K...>) {
    constexpr std::size_t kStep = Vec::kLanes * 4;
    if constexpr (F::kBytes == 4) {
      (Vec::Store(dst + K * kStep, Pixels<Vec, SrcBytes, F>(Vec::template Lanes<SrcBytes, K>(src))), ...);
    } else {
      (Vec::Store(dst + K * kStep, Vec::Pack16(Pixels<Vec, SrcBytes, F>(Vec::template Lanes<SrcBytes, 2 * K>(src)),
                                               Pixels<Vec, SrcBytes, F>(Vec::template Lanes<SrcBytes, 2 * K + 1>(src)))),
       ...);
    }
  }
};

template <class Vec>
struct VectorRowsOver {
  template <int SrcBytes, class F>
  using Row = VectorRow<Vec, SrcBytes, F>;
};

// The vector routine over Vec for 24- or 32-bit rows into the surface's format, or null.
template <class Vec>
TBmpRowConverter::Routine PickVectorRow(std::int32_t srcBytes, const TVornPixelChannels& ch, std::int32_t dstBytes) {
  using Over = VectorRowsOver<Vec>;
  if (srcBytes == 3)
    return PickFrom<Over::template Row, 3, Xrgb8888, Argb8888, Rgb565, Rgb555, Argb1555, Argb4444>(ch, dstBytes);
  if (srcBytes == 4)
    return PickFrom<Over::template Row, 4, Xrgb8888, Argb8888, Rgb565, Rgb555, Argb1555, Argb4444>(ch, dstBytes);
  return nullptr;
}

}  // namespace vorn::bmp_rows_detail
