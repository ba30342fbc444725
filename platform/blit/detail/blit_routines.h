// The routine tables and the row kernels one instruction set lends another. Each instruction
// set lives in its own source file, and only those files use its instructions; a routine never
// mixes two.
#pragma once

#include <array>
#include <cstdint>

#include "platform/blit/detail/blit.h"
#include "platform/blit/detail/pixel_io.h"

namespace vorn::plat::blit_detail {

using KeyBlockRoutine = void (*)(const StraightBlock& block, const KeyRange& key);

struct RoutineTable {
  // Indexed by source layout, destination layout, keyed, mapped columns.
  std::array<BlitRoutine, kPixelLayoutCount * kPixelLayoutCount * 4> blits{};
  std::array<FillRoutine, kPixelLayoutCount> fills{};
  // Blends, indexed by source layout, destination layout, mapped columns, by pixel alpha.
  std::array<BlitRoutine, kPixelLayoutCount * kPixelLayoutCount * 4> blends{};

  // Keyed straight blocks of pixels of 1 to 4 bytes (index bytes - 1): the unscaled keyed
  // blits' rows without their geometry.
  std::array<KeyBlockRoutine, 4> keyBlocks{};

  static constexpr int Index(PixelLayout src, PixelLayout dst, bool keyed, bool mapped) {
    return ((int(src) * kPixelLayoutCount + int(dst)) * 2 + int(keyed)) * 2 + int(mapped);
  }
  static constexpr int BlendIndex(PixelLayout src, PixelLayout dst, bool mapped, bool pixelAlpha) {
    return ((int(src) * kPixelLayoutCount + int(dst)) * 2 + int(mapped)) * 2 + int(pixelAlpha);
  }
  // Installs a same-layout blit for every layout whose pixels have bpp bytes.
  void SetSameLayout(int bpp, bool keyed, bool mapped, BlitRoutine r) {
    for (int l = 0; l < kPixelLayoutCount; ++l)
      if (kLayouts[l].bytesPerPixel == bpp) blits[Index(PixelLayout(l), PixelLayout(l), keyed, mapped)] = r;
  }
  void SetFill(int bpp, FillRoutine r) {
    for (int l = 0; l < kPixelLayoutCount; ++l)
      if (kLayouts[l].bytesPerPixel == bpp) fills[l] = r;
  }
};

// Each adds its routines over what the table holds already (the portable ones start from the
// generic routine, the vector ones from the portable table).
void AddPortableRoutines(RoutineTable& table);
void AddPaletteRoutines(RoutineTable& table);
void AddPortableBlends(RoutineTable& table);
#if defined(__x86_64__) || defined(__i386__)
void AddSse2Routines(RoutineTable& table);
void AddAvx2Routines(RoutineTable& table);
void AddSse2Blends(RoutineTable& table);
void AddAvx2Blends(RoutineTable& table);
#endif

// Row kernels in plain C++ that the vector kernels finish rows with. Mapped rows take the
// source-column table of DriveMapped.
template <int Bpp>
void KeyRowPortable(BYTE* dst, const BYTE* src, LONG count, const KeyRange& key);
template <int Bpp>
void MappedRowPortable(BYTE* dst, const BYTE* srcRow, const std::int32_t* offsets, LONG count);
template <int Bpp>
void KeyMappedRowPortable(BYTE* dst, const BYTE* srcRow, const std::int32_t* offsets, LONG count, const KeyRange& key);
#if defined(__x86_64__) || defined(__i386__)
// SSE2 keyed row for 1-, 2- and 4-byte pixels; the AVX2 kernels finish short rows with it.
template <int Bpp>
void KeyRowSse2(BYTE* dst, const BYTE* src, LONG count, const KeyRange& key);
#endif

}  // namespace vorn::plat::blit_detail
