// Reading one raw pixel out of locked surface memory.
#pragma once

#include "platform/wintypes.h"

namespace vorn {

// The little-endian value of `bytes` bytes at p (1 to 4); any other count reads nothing and
// gives 0. Reads byte by byte, so pixels need no alignment.
inline DWORD ReadLittleEndian(const BYTE* p, DWORD bytes) {
  if (bytes < 1 || bytes > 4) return 0;
  DWORD value = 0;
  for (DWORD b = 0; b < bytes; ++b) value |= DWORD(p[b]) << (8 * b);
  return value;
}

}  // namespace vorn
