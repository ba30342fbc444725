// AVX2 routines, 32 bytes at a time: keyed copies, exact 2x enlargements and fills of 1-, 2-
// and 4-byte pixels (blit_vector_routines.h); keyed rows shorter than a vector go to the SSE2
// kernel, shorter ones still a pixel at a time. Chosen at run time only on machines with AVX2.
#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/blit/detail/isa.h"
#include "platform/blit/detail/blit_drive.h"
#include "platform/blit/detail/blit_routines.h"

VORN_ISA_BEGIN("avx2")
#include "platform/blit/detail/blit_vector_routines.h"

namespace vorn::plat::blit_detail {
namespace {

template <int Lane>
struct Avx2Vec {
  using Reg = __m256i;
  static constexpr std::ptrdiff_t kPixelBytes = Lane;
  static constexpr std::ptrdiff_t kVectorBytes = 32;
  Reg mask, low, span;

  explicit Avx2Vec(const KeyRange& k) : mask(Splat(k.mask)), low(Splat(k.low)), span(Splat(k.span)) {}

  static Reg Splat(DWORD v) {
    if constexpr (Lane == 1) return _mm256_set1_epi8(char(v));
    else if constexpr (Lane == 2) return _mm256_set1_epi16(short(v));
    else return _mm256_set1_epi32(int(v));
  }
  static Reg Load(const BYTE* p) { return _mm256_loadu_si256(reinterpret_cast<const Reg*>(p)); }
  static void Store(BYTE* p, Reg v) { _mm256_storeu_si256(reinterpret_cast<Reg*>(p), v); }
  // Widen each pixel to twice its size, then copy it into the upper half.
  static Reg LoadDoubled(const BYTE* p) {
    const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if constexpr (Lane == 1) {
      const Reg w = _mm256_cvtepu8_epi16(h);
      return _mm256_or_si256(w, _mm256_slli_epi16(w, 8));
    } else if constexpr (Lane == 2) {
      const Reg w = _mm256_cvtepu16_epi32(h);
      return _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
    } else {
      const Reg w = _mm256_cvtepu32_epi64(h);
      return _mm256_or_si256(w, _mm256_slli_epi64(w, 32));
    }
  }
  static void ShortKeyRow(BYTE* dst, const BYTE* src, LONG count, const KeyRange& key) {
    // Rows shorter than an SSE2 vector too (a tile's edge, a single pixel) go a pixel at a time
    // straight away.
    if (count * Lane < 16) KeyRowPortable<Lane>(dst, src, count, key);
    else KeyRowSse2<Lane>(dst, src, count, key);
  }

  Reg Merge(Reg s, Reg d) const {
    const Reg m = _mm256_and_si256(s, mask);
    Reg keyed;  // (m - low) <= span, unsigned: min(t, span) == t
    if constexpr (Lane == 1) {
      const Reg t = _mm256_sub_epi8(m, low);
      keyed = _mm256_cmpeq_epi8(_mm256_min_epu8(t, span), t);
    } else if constexpr (Lane == 2) {
      const Reg t = _mm256_sub_epi16(m, low);
      keyed = _mm256_cmpeq_epi16(_mm256_min_epu16(t, span), t);
    } else {
      const Reg t = _mm256_sub_epi32(m, low);
      keyed = _mm256_cmpeq_epi32(_mm256_min_epu32(t, span), t);
    }
    return _mm256_blendv_epi8(s, d, keyed);
  }
};

}  // namespace

void AddAvx2Routines(RoutineTable& t) { AddVectorRoutines<Avx2Vec>(t); }

}  // namespace vorn::plat::blit_detail

VORN_ISA_END
#endif
