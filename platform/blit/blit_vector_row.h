// The keyed row loop shared by the vector instruction sets. Included only inside a file's
// instruction-set region, after every other header, so the loop is compiled for that set and
// nothing else is; its vector type is local to that file.
//
// Vec supplies kVectorBytes, Load, Store and Merge(src, dst), which keeps dst where src is keyed.
#pragma once

#include <cstddef>

#include "platform/wintypes.h"

namespace plat::blit_detail {

template <class Vec, class ShortRow>
inline void KeyRowVector(BYTE* dst, const BYTE* src, std::ptrdiff_t bytes, const Vec& vec, ShortRow&& shortRow) {
  constexpr std::ptrdiff_t kV = Vec::kVectorBytes;
  if (bytes < kV) {
    shortRow();
    return;
  }
  std::ptrdiff_t i = 0;
  for (; i + kV <= bytes; i += kV) Vec::Store(dst + i, vec.Merge(Vec::Load(src + i), Vec::Load(dst + i)));
  // The last vector overlaps pixels merged already: merging a merged pixel again keeps it.
  if (i < bytes) {
    i = bytes - kV;
    Vec::Store(dst + i, vec.Merge(Vec::Load(src + i), Vec::Load(dst + i)));
  }
}

}  // namespace plat::blit_detail
