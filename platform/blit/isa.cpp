/*
 * Tests the running processor for one vector instruction set through compiler builtins.
 */
#include "platform/blit/detail/isa.h"

namespace vorn::plat {

bool CpuRuns(CpuIsa isa) {
#if defined(__x86_64__) || defined(__i386__)
  // Fills the feature data read below, even when a static constructor calls this early.
  __builtin_cpu_init();
  switch (isa) {
    case CpuIsa::SSE2: return __builtin_cpu_supports("sse2");
    case CpuIsa::SSSE3: return __builtin_cpu_supports("ssse3");
    case CpuIsa::AVX2: return __builtin_cpu_supports("avx2");
  }
  return false;
#else
  (void)isa;
  return false;
#endif
}

}  // namespace vorn::plat
