// SSE2 routines: keyed same-layout copies of 1-, 2- and 4-byte pixels, 16 bytes at a time.
// Everything else comes from the portable table.
#if defined(__x86_64__) || defined(__i386__)

#include <emmintrin.h>

#include <climits>

#include "platform/blit/blit_drive.h"
#include "platform/blit/blit_routines.h"

#pragma GCC push_options
#pragma GCC target("sse2")
#include "platform/blit/blit_vector_row.h"

namespace plat::blit_detail {
namespace {

template <int Lane>
struct Sse2Key {
  static constexpr std::ptrdiff_t kVectorBytes = 16;
  __m128i mask, low, span;

  explicit Sse2Key(const KeyRange& k) : mask(Splat(k.mask)), low(Splat(k.low)), span(Splat(k.span)) {}

  static __m128i Splat(DWORD v) {
    if constexpr (Lane == 1) return _mm_set1_epi8(char(v));
    else if constexpr (Lane == 2) return _mm_set1_epi16(short(v));
    else return _mm_set1_epi32(int(v));
  }
  static __m128i Load(const BYTE* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void Store(BYTE* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

  __m128i Merge(__m128i s, __m128i d) const {
    const __m128i m = _mm_and_si128(s, mask);
    __m128i keyed;  // (m - low) <= span, unsigned
    if constexpr (Lane == 1) {
      keyed = _mm_cmpeq_epi8(_mm_subs_epu8(_mm_sub_epi8(m, low), span), _mm_setzero_si128());
    } else if constexpr (Lane == 2) {
      keyed = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(m, low), span), _mm_setzero_si128());
    } else {
      // No unsigned 32-bit compare: flip the sign bits and compare signed.
      const __m128i sign = _mm_set1_epi32(INT_MIN);
      const __m128i above = _mm_cmpgt_epi32(_mm_xor_si128(_mm_sub_epi32(m, low), sign), _mm_xor_si128(span, sign));
      return _mm_or_si128(_mm_and_si128(above, s), _mm_andnot_si128(above, d));
    }
    return _mm_or_si128(_mm_and_si128(keyed, d), _mm_andnot_si128(keyed, s));
  }
};

template <int Bpp>
void KeyBlitSse2(const PixelBuffer& dst, const PixelBuffer& src, const BlitParams& p) {
  const KeyRange key = MakeKey(p, src.layout);
  DriveStraight(dst, src, p, [&key](BYTE* d, const BYTE* s, LONG n) { KeyRowSse2<Bpp>(d, s, n, key); });
}

}  // namespace

template <int Bpp>
void KeyRowSse2(BYTE* dst, const BYTE* src, LONG count, const KeyRange& key) {
  KeyRowVector(dst, src, std::ptrdiff_t(count) * Bpp, Sse2Key<Bpp>(key),
               [&] { KeyRowPortable<Bpp>(dst, src, count, key); });
}
template void KeyRowSse2<1>(BYTE*, const BYTE*, LONG, const KeyRange&);
template void KeyRowSse2<2>(BYTE*, const BYTE*, LONG, const KeyRange&);
template void KeyRowSse2<4>(BYTE*, const BYTE*, LONG, const KeyRange&);

void AddSse2Routines(RoutineTable& t) {
  t.SetSameLayout(1, true, false, KeyBlitSse2<1>);
  t.SetSameLayout(2, true, false, KeyBlitSse2<2>);
  t.SetSameLayout(4, true, false, KeyBlitSse2<4>);
}

}  // namespace plat::blit_detail

#pragma GCC pop_options
#endif
