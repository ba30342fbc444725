// AVX2 routines: keyed same-layout copies of 1-, 2- and 4-byte pixels, 32 bytes at a time
// (rows shorter than that go to the SSE2 kernel). Chosen at run time only on machines with AVX2.
#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include "platform/blit/blit_drive.h"
#include "platform/blit/blit_routines.h"

#pragma GCC push_options
#pragma GCC target("avx2")
#include "platform/blit/blit_vector_row.h"

namespace plat::blit_detail {
namespace {

template <int Lane>
struct Avx2Key {
  static constexpr std::ptrdiff_t kVectorBytes = 32;
  __m256i mask, low, span;

  explicit Avx2Key(const KeyRange& k) : mask(Splat(k.mask)), low(Splat(k.low)), span(Splat(k.span)) {}

  static __m256i Splat(DWORD v) {
    if constexpr (Lane == 1) return _mm256_set1_epi8(char(v));
    else if constexpr (Lane == 2) return _mm256_set1_epi16(short(v));
    else return _mm256_set1_epi32(int(v));
  }
  static __m256i Load(const BYTE* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void Store(BYTE* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

  __m256i Merge(__m256i s, __m256i d) const {
    const __m256i m = _mm256_and_si256(s, mask);
    __m256i keyed;  // (m - low) <= span, unsigned: min(t, span) == t
    if constexpr (Lane == 1) {
      const __m256i t = _mm256_sub_epi8(m, low);
      keyed = _mm256_cmpeq_epi8(_mm256_min_epu8(t, span), t);
    } else if constexpr (Lane == 2) {
      const __m256i t = _mm256_sub_epi16(m, low);
      keyed = _mm256_cmpeq_epi16(_mm256_min_epu16(t, span), t);
    } else {
      const __m256i t = _mm256_sub_epi32(m, low);
      keyed = _mm256_cmpeq_epi32(_mm256_min_epu32(t, span), t);
    }
    return _mm256_blendv_epi8(s, d, keyed);
  }
};

template <int Bpp>
void KeyBlitAvx2(const PixelBuffer& dst, const PixelBuffer& src, const BlitParams& p) {
  const KeyRange key = MakeKey(p, src.layout);
  const Avx2Key<Bpp> vec(key);
  DriveStraight(dst, src, p, [&](BYTE* d, const BYTE* s, LONG n) {
    KeyRowVector(d, s, std::ptrdiff_t(n) * Bpp, vec, [&] { KeyRowSse2<Bpp>(d, s, n, key); });
  });
}

}  // namespace

void AddAvx2Routines(RoutineTable& t) {
  t.SetSameLayout(1, true, false, KeyBlitAvx2<1>);
  t.SetSameLayout(2, true, false, KeyBlitAvx2<2>);
  t.SetSameLayout(4, true, false, KeyBlitAvx2<4>);
}

}  // namespace plat::blit_detail

#pragma GCC pop_options
#endif
