// AVX2 row routines (bmp_rows_vector.h), eight pixels to a register. Only this file uses AVX2,
// inside the target region below, and only on machines that run it.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

// Every header the vector routines use comes before the target region, so what they define
// stays compiled for the baseline.
#include "platform/blit/detail/isa.h"
#include "surfaces/detail/bmp_rows_fixed.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

VORN_ISA_BEGIN("avx2")
#include "surfaces/detail/bmp_rows_vector.h"

namespace vorn::bmp_rows_detail {
namespace {

struct Avx2Vec {
  using Reg = __m256i;
  static constexpr int kLanes = 8;

  static Reg Load(const BYTE* p) { return _mm256_loadu_si256(reinterpret_cast<const Reg*>(p)); }
  template <int SrcBytes, std::size_t K>
  static Reg Lanes(const BYTE* src) {
    if constexpr (SrcBytes == 4) {
      return Load(src + 32 * K);
    } else {
      // Pixels 8K to 8K+7 lie in bytes 24K to 24K+23, read within the sixteen pixels' 48:
      // each half of the register gets the twelve bytes of its four pixels, then each pixel
      // its lane.
      const Reg words = K == 0 ? _mm256_permutevar8x32_epi32(Load(src), _mm256_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6))
                               : _mm256_permutevar8x32_epi32(Load(src + 16), _mm256_setr_epi32(2, 3, 4, 5, 5, 6, 7, 7));
      const Reg spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,  //
                                          0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
      return _mm256_shuffle_epi8(words, spread);
    }
  }
  template <int Bits>
  static Reg Srl(Reg v) {
    if constexpr (Bits == 0) return v;
    else return _mm256_srli_epi32(v, Bits);
  }
  static Reg And(Reg a, Reg b) { return _mm256_and_si256(a, b); }
  static Reg Or(Reg a, Reg b) { return _mm256_or_si256(a, b); }
  static Reg Splat(DWORD v) { return _mm256_set1_epi32(int(v)); }
  static Reg Zero() { return _mm256_setzero_si256(); }
  static void Store(BYTE* p, Reg v) { _mm256_storeu_si256(reinterpret_cast<Reg*>(p), v); }
  // Sign-extended first, so the signed pack keeps every value exactly; the pack works within
  // each half, so the quarters are put back in order.
  static Reg Pack16(Reg lo, Reg hi) {
    const Reg packed =
        _mm256_packs_epi32(_mm256_srai_epi32(_mm256_slli_epi32(lo, 16), 16), _mm256_srai_epi32(_mm256_slli_epi32(hi, 16), 16));
    return _mm256_permute4x64_epi64(packed, 0xD8);
  }
};

}  // namespace

TBmpRowConverter::Routine Avx2RowFor(std::int32_t SrcBytes, const TVornPixelChannels& Channels,
                                     std::int32_t DstBytes) {
  return vorn::plat::CpuRuns(vorn::plat::CpuIsa::AVX2) ? PickVectorRow<Avx2Vec>(SrcBytes, Channels, DstBytes) : nullptr;
}

}  // namespace vorn::bmp_rows_detail

VORN_ISA_END

#endif
