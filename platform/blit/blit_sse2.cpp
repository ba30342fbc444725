// SSE2 routines, 16 bytes at a time: keyed copies, exact 2x enlargements and fills of 1-, 2-
// and 4-byte pixels (blit_vector_routines.h). Everything else comes from the portable table.
#if defined(__x86_64__) || defined(__i386__)

#include <emmintrin.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/blit/detail/isa.h"
#include "platform/blit/detail/blit_drive.h"
#include "platform/blit/detail/blit_routines.h"

// The region opens after all the ordinary headers so that only the vector templates and the code
// below are compiled for SSE2, not inline functions shared with other files.
VORN_ISA_BEGIN("sse2")
#include "platform/blit/detail/blit_vector_routines.h"

namespace vorn::plat::blit_detail {
namespace {

// The operations the shared vector templates are written over, for pixels of Lane bytes. Loads and
// stores are static; an instance exists to hold a key, splatted once so that the row loop only has
// to merge.
template <int Lane>
struct Sse2Vec {
  using Reg = __m128i;
  static constexpr std::ptrdiff_t kPixelBytes = Lane;
  static constexpr std::ptrdiff_t kVectorBytes = 16;
  Reg mask, low, span;

  explicit Sse2Vec(const KeyRange& k) : mask(Splat(k.mask)), low(Splat(k.low)), span(Splat(k.span)) {}

  static Reg Splat(DWORD v) {
    if constexpr (Lane == 1) return _mm_set1_epi8(char(v));
    else if constexpr (Lane == 2) return _mm_set1_epi16(short(v));
    else return _mm_set1_epi32(int(v));
  }
  static Reg Load(const BYTE* p) { return _mm_loadu_si128(reinterpret_cast<const Reg*>(p)); }
  static void Store(BYTE* p, Reg v) { _mm_storeu_si128(reinterpret_cast<Reg*>(p), v); }
  // Reads just 8 bytes and repeats each pixel: 2-byte pixels A B C D become A A B B C C D D.
  static Reg LoadDoubled(const BYTE* p) {
    const Reg h = _mm_loadl_epi64(reinterpret_cast<const Reg*>(p));
    if constexpr (Lane == 1) return _mm_unpacklo_epi8(h, h);
    else if constexpr (Lane == 2) return _mm_unpacklo_epi16(h, h);
    else return _mm_unpacklo_epi32(h, h);
  }
  static void ShortKeyRow(BYTE* dst, const BYTE* src, LONG count, const KeyRange& key) {
    KeyRowPortable<Lane>(dst, src, count, key);
  }

  Reg Merge(Reg s, Reg d) const {
    const Reg m = _mm_and_si128(s, mask);
    Reg keyed;  // (m - low) <= span, unsigned
    if constexpr (Lane == 1) {
      // The subtraction wraps, so values below low become large, and the saturating one leaves
      // zero only up to span. With low 10 and span 10 in bytes, 15 gives 5, then 0, and is keyed;
      // 5 gives 251, then 241, and is not.
      keyed = _mm_cmpeq_epi8(_mm_subs_epu8(_mm_sub_epi8(m, low), span), _mm_setzero_si128());
    } else if constexpr (Lane == 2) {
      keyed = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(m, low), span), _mm_setzero_si128());
    } else {
      // No unsigned 32-bit compare: flip the sign bits and compare signed.
      const Reg sign = _mm_set1_epi32(INT_MIN);
      // This mask marks pixels outside the key, the opposite of keyed, so s and d trade places in
      // the select below.
      const Reg above = _mm_cmpgt_epi32(_mm_xor_si128(_mm_sub_epi32(m, low), sign), _mm_xor_si128(span, sign));
      return _mm_or_si128(_mm_and_si128(above, s), _mm_andnot_si128(above, d));
    }
    return _mm_or_si128(_mm_and_si128(keyed, d), _mm_andnot_si128(keyed, s));
  }
};

}  // namespace

// There is no 3-byte version because 16 bytes don't hold a whole number of such pixels. For the
// sizes here the overlapping last vector still starts on a pixel: five 4-byte pixels make 20
// bytes, merged at 0 and again at 4.
template <int Bpp>
void KeyRowSse2(BYTE* dst, const BYTE* src, LONG count, const KeyRange& key) {
  KeyRowVector(dst, src, std::ptrdiff_t(count) * Bpp, Sse2Vec<Bpp>(key),
               [&] { KeyRowPortable<Bpp>(dst, src, count, key); });
}
template void KeyRowSse2<1>(BYTE*, const BYTE*, LONG, const KeyRange&);
template void KeyRowSse2<2>(BYTE*, const BYTE*, LONG, const KeyRange&);
template void KeyRowSse2<4>(BYTE*, const BYTE*, LONG, const KeyRange&);

void AddSse2Routines(RoutineTable& t) { AddVectorRoutines<Sse2Vec>(t); }

}  // namespace vorn::plat::blit_detail

VORN_ISA_END
#endif
