// A view of pixel memory in one of the layouts the software surfaces support. Surfaces hand
// these views to the blitter and to device contexts, which never own the memory they draw on.
#pragma once

#include <array>
#include <cstdint>

#include "platform/wintypes.h"

namespace plat {

enum class PixelLayout : std::uint8_t {
  Pal8,      // 8-bit palette index
  RGB565,
  RGB555,    // X1R5G5B5
  ARGB1555,
  ARGB4444,
  RGB888,    // 24-bit, bytes B, G, R in memory
  XRGB8888,
  ARGB8888,
};

inline constexpr int kPixelLayoutCount = 8;

struct LayoutInfo {
  int bitsPerPixel;
  int bytesPerPixel;
  DWORD rMask, gMask, bMask, aMask;  // all zero for Pal8
};

inline constexpr std::array<LayoutInfo, kPixelLayoutCount> kLayouts{{
    {8, 1, 0, 0, 0, 0},
    {16, 2, 0xF800, 0x07E0, 0x001F, 0},
    {16, 2, 0x7C00, 0x03E0, 0x001F, 0},
    {16, 2, 0x7C00, 0x03E0, 0x001F, 0x8000},
    {16, 2, 0x0F00, 0x00F0, 0x000F, 0xF000},
    {24, 3, 0xFF0000, 0x00FF00, 0x0000FF, 0},
    {32, 4, 0xFF0000, 0x00FF00, 0x0000FF, 0},
    {32, 4, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000},
}};

constexpr const LayoutInfo& Info(PixelLayout l) { return kLayouts[static_cast<int>(l)]; }

struct PixelBuffer {
  BYTE* bits = nullptr;  // first byte of row 0
  LONG pitch = 0;        // bytes from one row to the next
  LONG width = 0;
  LONG height = 0;
  PixelLayout layout = PixelLayout::XRGB8888;
  const PALETTEENTRY* palette = nullptr;  // 256 entries for Pal8, else unused (may be null)

  BYTE* Row(LONG y) const { return bits + static_cast<std::intptr_t>(y) * pitch; }
  int BytesPerPixel() const { return Info(layout).bytesPerPixel; }
};

}  // namespace plat
