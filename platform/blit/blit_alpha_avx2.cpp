// AVX2 blends, eight pixels at a time (blit_alpha_vector.h). Chosen at run time only on
// machines with AVX2.
#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <cstddef>

#include "platform/blit/detail/isa.h"
#include "platform/blit/detail/blit_alpha.h"

// Adapts 256-bit registers to the shared blend templates, which are included after this line so
// that they fall inside the AVX2 region. Pixels of either size are widened to one 32-bit lane each
// on load and can be split into 16-bit channels, then packed and stored back. AddAvx2Blends
// instantiates the templates with these operations for the table it is given.
VORN_ISA_BEGIN("avx2")
#include "platform/blit/detail/blit_alpha_vector.h"

namespace vorn::plat::blit_detail {
namespace {

struct Avx2Blend {
  using Reg = __m256i;
  static constexpr LONG kPixels = 8;

  static Reg Splat(DWORD v) { return _mm256_set1_epi32(int(v)); }
  // Two-byte pixels take 16 bytes of memory and are zero-extended, so either size fills eight
  // lanes; no alignment is needed.
  template <int Bpp>
  static Reg Load(const BYTE* p) {
    if constexpr (Bpp == 4) return _mm256_loadu_si256(reinterpret_cast<const Reg*>(p));
    else return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  }
  // For two-byte pixels the narrowing saturates, so each lane must already lie in 0..65535.
  template <int Bpp>
  static void Store(BYTE* p, Reg v) {
    if constexpr (Bpp == 4) {
      _mm256_storeu_si256(reinterpret_cast<Reg*>(p), v);
    } else {
      // The pack works within each 128-bit half: gather the two halves' results first.
      const Reg packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(v, v), 0x08);
      // Each half packed its four pixels twice; quarters 0 and 2 leave pixels 0 to 7 in the low 16
      // bytes.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(packed));
    }
  }
  static Reg And(Reg a, Reg b) { return _mm256_and_si256(a, b); }
  static Reg Or(Reg a, Reg b) { return _mm256_or_si256(a, b); }
  static Reg AndNot(Reg a, Reg b) { return _mm256_andnot_si256(a, b); }
  static Reg Sub32(Reg a, Reg b) { return _mm256_sub_epi32(a, b); }
  template <int N>
  static Reg Shl32(Reg a) { return _mm256_slli_epi32(a, N); }
  template <int N>
  static Reg Shr32(Reg a) { return _mm256_srli_epi32(a, N); }
  static Reg Eq32(Reg a, Reg b) { return _mm256_cmpeq_epi32(a, b); }
  static Reg LessEqualU32(Reg a, Reg b) { return _mm256_cmpeq_epi32(_mm256_min_epu32(a, b), a); }
  // The blend looks only at the top bit of each mask byte, so pass full-lane compare results.
  static Reg Select(Reg mask, Reg ifSet, Reg ifClear) { return _mm256_blendv_epi8(ifClear, ifSet, mask); }
  static bool AllSet(Reg m) { return _mm256_movemask_epi8(m) == -1; }
  static bool AnySet(Reg m) { return _mm256_movemask_epi8(m) != 0; }
  // Interleaving stays within each half: this yields pixels 0, 1, 4 and 5, UnpackHi8 the rest, and
  // PackUs16 restores the order.
  static Reg UnpackLo8(Reg a) { return _mm256_unpacklo_epi8(a, _mm256_setzero_si256()); }
  static Reg UnpackHi8(Reg a) { return _mm256_unpackhi_epi8(a, _mm256_setzero_si256()); }
  static Reg PackUs16(Reg lo, Reg hi) { return _mm256_packus_epi16(lo, hi); }
  // Byte 0 of lane 0 (then 1) into the four 16-bit lanes after it, within each 128-bit half.
  static Reg WeightsLo(Reg a) { return _mm256_shuffle_epi8(a, Spread(0, 4)); }
  static Reg WeightsHi(Reg a) { return _mm256_shuffle_epi8(a, Spread(8, 12)); }
  // An index with its top bit set writes zero, so weight byte 0x80 becomes the 16-bit value
  // 0x0080. Indices count from the start of each half, hence the repeated row.
  static Reg Spread(char first, char second) {
    const char z = -1;  // a zero byte
    const char f = first, s = second;
    return _mm256_setr_epi8(f, z, f, z, f, z, f, z, s, z, s, z, s, z, s, z,  //
                            f, z, f, z, f, z, f, z, s, z, s, z, s, z, s, z);
  }
  static Reg Mul16(Reg a, Reg b) { return _mm256_mullo_epi16(a, b); }
  static Reg Add16(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
  template <int N>
  static Reg Shr16(Reg a) { return _mm256_srli_epi16(a, N); }
  template <int N>
  static Reg Shl16(Reg a) { return _mm256_slli_epi16(a, N); }
  static Reg Sub16(Reg a, Reg b) { return _mm256_sub_epi16(a, b); }
  static Reg Eq16(Reg a, Reg b) { return _mm256_cmpeq_epi16(a, b); }
  static Reg LessEqualU16(Reg a, Reg b) { return _mm256_cmpeq_epi16(_mm256_min_epu16(a, b), a); }
  // The pack works within each 128-bit half: put the 64-bit quarters back in order.
  static Reg Pack32To16(Reg lo, Reg hi) { return _mm256_permute4x64_epi64(_mm256_packus_epi32(lo, hi), 0xD8); }
};

}  // namespace

// Runs while the tables are built, before availability is checked; entries it leaves alone keep
// their SSE2 routine.
void AddAvx2Blends(RoutineTable& t) { AddVectorBlends<Avx2Blend>(t); }

}  // namespace vorn::plat::blit_detail

VORN_ISA_END
#endif
