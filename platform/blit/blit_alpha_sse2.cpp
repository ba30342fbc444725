// SSE2 blends, four pixels at a time (blit_alpha_vector.h).
#if defined(__x86_64__) || defined(__i386__)

#include <emmintrin.h>

#include <climits>
#include <cstddef>

#include "platform/blit/detail/isa.h"
#include "platform/blit/detail/blit_alpha.h"

// Gives the shared blend templates their operations on 128-bit registers, composing those SSE2 has
// no single instruction for: unsigned compares, the unsigned 32-to-16 pack, the masked choice and
// the weight spread. AddSse2Blends instantiates the templates with them for the table it is given.
VORN_ISA_BEGIN("sse2")
#include "platform/blit/detail/blit_alpha_vector.h"

namespace vorn::plat::blit_detail {
namespace {

struct Sse2Blend {
  using Reg = __m128i;
  static constexpr LONG kPixels = 4;

  static Reg Splat(DWORD v) { return _mm_set1_epi32(int(v)); }
  // Two-byte pixels read just 8 bytes, interleaved with zeros into four 32-bit lanes.
  template <int Bpp>
  static Reg Load(const BYTE* p) {
    if constexpr (Bpp == 4) return _mm_loadu_si128(reinterpret_cast<const Reg*>(p));
    else return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const Reg*>(p)), _mm_setzero_si128());
  }
  template <int Bpp>
  static void Store(BYTE* p, Reg v) {
    if constexpr (Bpp == 4) {
      _mm_storeu_si128(reinterpret_cast<Reg*>(p), v);
    } else {
      // Without the sign extension 0xFFFF would saturate to 0x7FFF; as -1 it packs back to 0xFFFF.
      // Bits above the low 16 are dropped.
      const Reg s = SignExtend16(v);
      _mm_storel_epi64(reinterpret_cast<Reg*>(p), _mm_packs_epi32(s, s));
    }
  }
  static Reg And(Reg a, Reg b) { return _mm_and_si128(a, b); }
  static Reg Or(Reg a, Reg b) { return _mm_or_si128(a, b); }
  static Reg AndNot(Reg a, Reg b) { return _mm_andnot_si128(a, b); }
  static Reg Sub32(Reg a, Reg b) { return _mm_sub_epi32(a, b); }
  template <int N>
  static Reg Shl32(Reg a) { return _mm_slli_epi32(a, N); }
  template <int N>
  static Reg Shr32(Reg a) { return _mm_srli_epi32(a, N); }
  static Reg Eq32(Reg a, Reg b) { return _mm_cmpeq_epi32(a, b); }
  // No unsigned 32-bit compare: flip the sign bits and compare signed.
  static Reg LessEqualU32(Reg a, Reg b) {
    const Reg sign = _mm_set1_epi32(INT_MIN);
    // a <= b is the complement of a > b. With a = 1 and b = 0x80000000 the flipped values are
    // 0x80000001 and 0, so greater-than is false and the lane is set.
    return _mm_andnot_si128(_mm_cmpgt_epi32(_mm_xor_si128(a, sign), _mm_xor_si128(b, sign)), _mm_set1_epi32(-1));
  }
  // Chooses bit by bit, so a partly set mask would mix the two values within a lane.
  static Reg Select(Reg mask, Reg ifSet, Reg ifClear) {
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
  }
  static bool AllSet(Reg m) { return _mm_movemask_epi8(m) == 0xFFFF; }
  static bool AnySet(Reg m) { return _mm_movemask_epi8(m) != 0; }
  static Reg UnpackLo8(Reg a) { return _mm_unpacklo_epi8(a, _mm_setzero_si128()); }
  static Reg UnpackHi8(Reg a) { return _mm_unpackhi_epi8(a, _mm_setzero_si128()); }
  static Reg PackUs16(Reg lo, Reg hi) { return _mm_packus_epi16(lo, hi); }
  // Bytes 0 and 4, the low bytes of pixels 0 and 1, land in 16-bit lanes 0 and 4, where Spread
  // picks them up.
  static Reg WeightsLo(Reg a) { return Spread(UnpackLo8(a)); }
  static Reg WeightsHi(Reg a) { return Spread(UnpackHi8(a)); }
  // 16-bit lanes 0 and 4 across their four.
  static Reg Spread(Reg w) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(w, 0), 0); }
  static Reg Mul16(Reg a, Reg b) { return _mm_mullo_epi16(a, b); }
  static Reg Add16(Reg a, Reg b) { return _mm_add_epi16(a, b); }
  template <int N>
  static Reg Shr16(Reg a) { return _mm_srli_epi16(a, N); }
  template <int N>
  static Reg Shl16(Reg a) { return _mm_slli_epi16(a, N); }
  static Reg Sub16(Reg a, Reg b) { return _mm_sub_epi16(a, b); }
  static Reg Eq16(Reg a, Reg b) { return _mm_cmpeq_epi16(a, b); }
  // The saturating difference is zero exactly when a <= b: 5 - 7 clamps to 0, 7 - 5 leaves 2.
  static Reg LessEqualU16(Reg a, Reg b) { return _mm_cmpeq_epi16(_mm_subs_epu16(a, b), _mm_setzero_si128()); }
  static Reg Pack32To16(Reg lo, Reg hi) { return _mm_packs_epi32(SignExtend16(lo), SignExtend16(hi)); }
  // No unsigned 32-to-16 pack: sign-extend the low halves so the signed pack keeps them.
  static Reg SignExtend16(Reg v) { return _mm_srai_epi32(_mm_slli_epi32(v, 16), 16); }
};

}  // namespace

// The table arrives holding the portable blends, which stay wherever no vector one replaces them.
void AddSse2Blends(RoutineTable& t) { AddVectorBlends<Sse2Blend>(t); }

}  // namespace vorn::plat::blit_detail

VORN_ISA_END
#endif
