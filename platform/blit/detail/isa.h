// Instruction sets beyond the x86-64 baseline, for the files whose routines use them (the
// blitter's and the BMP rows'): one probe of what this machine runs, and one scope that compiles
// the functions between VORN_ISA_BEGIN("avx2") and VORN_ISA_END for that set alone. No file is
// built with a vector flag, so the library runs on any x86-64 and picks what the machine runs.
// Headers the scoped code includes come before the scope, so what they define stays baseline.
#pragma once

#include <cstdint>

namespace vorn::plat {

enum class CpuIsa : std::uint8_t { SSE2, SSSE3, AVX2 };

// Whether this machine runs the set's instructions; false on machines other than x86.
bool CpuRuns(CpuIsa isa);

}  // namespace vorn::plat

#define VORN_ISA_PRAGMA(...) _Pragma(#__VA_ARGS__)
#ifdef __clang__
#define VORN_ISA_BEGIN(isa) VORN_ISA_PRAGMA(clang attribute push(__attribute__((target(isa))), apply_to = function))
#define VORN_ISA_END VORN_ISA_PRAGMA(clang attribute pop)
#else
#define VORN_ISA_BEGIN(isa) VORN_ISA_PRAGMA(GCC push_options) VORN_ISA_PRAGMA(GCC target(isa))
#define VORN_ISA_END VORN_ISA_PRAGMA(GCC pop_options)
#endif
