// SSSE3 row routines (bmp_rows_vector.h), four pixels to a register. Only this file uses
// SSSE3, inside the target region below, and only on machines that run it.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

// Every header the vector routines use comes before the target region, so what they define
// stays compiled for the baseline.
#include "platform/blit/detail/isa.h"
#include "surfaces/detail/bmp_rows_fixed.h"

#if defined(__x86_64__) || defined(__i386__)

#include <tmmintrin.h>

VORN_ISA_BEGIN("ssse3")
#include "surfaces/detail/bmp_rows_vector.h"

namespace vorn::bmp_rows_detail {
namespace {

struct Ssse3Vec {
  using Reg = __m128i;
  static constexpr int kLanes = 4;

  static Reg Load(const BYTE* p) { return _mm_loadu_si128(reinterpret_cast<const Reg*>(p)); }
  template <int SrcBytes, std::size_t K>
  static Reg Lanes(const BYTE* src) {
    if constexpr (SrcBytes == 4) {
      return Load(src + 16 * K);
    } else {
      // Pixels 4K to 4K+3 lie in bytes 12K to 12K+11: the last group is taken from the
      // sixteen bytes that end with the row's, so nothing past the pixels is read.
      const Reg spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
      if constexpr (K < 3) return _mm_shuffle_epi8(Load(src + 12 * K), spread);
      else return _mm_shuffle_epi8(_mm_srli_si128(Load(src + 32), 4), spread);
    }
  }
  template <int Bits>
  static Reg Srl(Reg v) {
    if constexpr (Bits == 0) return v;
    else return _mm_srli_epi32(v, Bits);
  }
  static Reg And(Reg a, Reg b) { return _mm_and_si128(a, b); }
  static Reg Or(Reg a, Reg b) { return _mm_or_si128(a, b); }
  static Reg Splat(DWORD v) { return _mm_set1_epi32(int(v)); }
  static Reg Zero() { return _mm_setzero_si128(); }
  static void Store(BYTE* p, Reg v) { _mm_storeu_si128(reinterpret_cast<Reg*>(p), v); }
  // Sign-extended first, so the signed pack keeps every value exactly.
  static Reg Pack16(Reg lo, Reg hi) {
    return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(lo, 16), 16), _mm_srai_epi32(_mm_slli_epi32(hi, 16), 16));
  }
};

}  // namespace

TBmpRowConverter::Routine Ssse3RowFor(std::int32_t SrcBytes, const TVornPixelChannels& Channels,
                                      std::int32_t DstBytes) {
  return vorn::plat::CpuRuns(vorn::plat::CpuIsa::SSSE3) ? PickVectorRow<Ssse3Vec>(SrcBytes, Channels, DstBytes) : nullptr;
}

}  // namespace vorn::bmp_rows_detail

VORN_ISA_END

#endif
