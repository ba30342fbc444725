/// \file
/// A view of pixel memory in one of the layouts the software surfaces support. Surfaces hand
/// these views to the blitter and to device contexts, which never own the memory they draw on.
/// \ingroup platform
#pragma once

/// \addtogroup platform
/// @{

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/wintypes.h"

namespace vorn::plat {

/// The pixel formats software surfaces store.
enum class PixelLayout : std::uint8_t {
  Pal8,      ///< 8-bit palette index
  RGB565,    ///< 16-bit, 5-6-5
  RGB555,    ///< X1R5G5B5
  ARGB1555,  ///< 16-bit, 1-bit alpha
  ARGB4444,  ///< 16-bit, 4 bits per channel
  RGB888,    ///< 24-bit, bytes B, G, R in memory
  XRGB8888,  ///< 32-bit, top byte unused
  ARGB8888,  ///< 32-bit with alpha
};

/// Number of PixelLayout members.
inline constexpr int kPixelLayoutCount = 8;

/// Sizes and channel masks of a layout.
struct LayoutInfo {
  int bitsPerPixel;   ///< Bits per pixel.
  int bytesPerPixel;  ///< Bytes per pixel.
  /// \name Channel masks
  /// @{

  /// The bits of red, green, blue and alpha within a pixel; all zero for Pal8, aMask zero
  /// without alpha.
  DWORD rMask, gMask, bMask, aMask;
  /// @}
};

/// LayoutInfo of each layout, in PixelLayout order.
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

/// The LayoutInfo of a layout.
constexpr const LayoutInfo& Info(PixelLayout l) { return kLayouts[static_cast<int>(l)]; }

/// A view of pixel memory; it never owns the memory.
struct PixelBuffer {
  BYTE* bits = nullptr;  ///< first byte of row 0
  LONG pitch = 0;        ///< bytes from one row to the next
  LONG width = 0;        ///< Pixels per row.
  LONG height = 0;       ///< Rows.
  PixelLayout layout = PixelLayout::XRGB8888;  ///< Format of the pixels.
  const PALETTEENTRY* palette = nullptr;  ///< 256 entries for Pal8, else unused (may be null)

  /// First byte of row y.
  BYTE* Row(LONG y) const { return bits + static_cast<std::intptr_t>(y) * pitch; }
  /// Bytes per pixel of the layout.
  int BytesPerPixel() const { return Info(layout).bytesPerPixel; }
};

namespace detail {
// Memory for pixels from the platform's pool (platform/detail/pixel_memory.h); contents undefined.
BYTE* AllocatePixels(std::size_t bytes);
void FreePixels(BYTE* block, std::size_t bytes) noexcept;

// Allocates from the pool and leaves bytes as they come when a vector is made or grown.
template <class T>
struct PixelAllocator {
  static_assert(std::is_trivial_v<T>, "pixel memory holds plain values");
  using value_type = T;
  PixelAllocator() = default;
  template <class U>
  PixelAllocator(const PixelAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return reinterpret_cast<T*>(AllocatePixels(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { FreePixels(reinterpret_cast<BYTE*>(p), n * sizeof(T)); }
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
};
}  // namespace detail

/// Pixel memory whose bytes are left as they come when it is made or grown: whoever makes it
/// decides when they are written (a new surface's are zeroed before they are first read).
/// Large blocks go on huge pages where the kernel offers them.
using PixelMemory = std::vector<BYTE, detail::PixelAllocator<BYTE>>;

// Colour <-> raw pixel rules shared by every drawing path (blits that convert, device-context
// pixels and text, colour matching), so one colour always becomes the same stored value.

/// Where a channel mask's lowest run of ones starts and how long it is.
struct MaskRun {
  int shift = 0;  ///< Position of the lowest set bit.
  int bits = 0;   ///< Length of the run of ones from there.
};

/// The lowest run of ones of mask (0, 0 for an empty mask).
constexpr MaskRun RunOf(DWORD mask) {
  MaskRun r;
  if (mask == 0) return r;
  while (!((mask >> r.shift) & 1)) ++r.shift;
  while (r.shift + r.bits < 32 && ((mask >> (r.shift + r.bits)) & 1)) ++r.bits;
  return r;
}

/// Narrows 8-bit channels into the layout by dropping low bits; alpha, where present, is opaque.
/// Not for Pal8 (see NearestPaletteIndex).
constexpr DWORD PackRGB(PixelLayout l, BYTE r, BYTE g, BYTE b) {
  const LayoutInfo& i = Info(l);
  auto place = [](DWORD mask, BYTE v) -> DWORD {
    if (mask == 0) return 0;
    const MaskRun run = RunOf(mask);
    const DWORD fitted = run.bits >= 8 ? DWORD(v) << (run.bits - 8) : DWORD(v) >> (8 - run.bits);
    return fitted << run.shift;
  };
  return place(i.rMask, r) | place(i.gMask, g) | place(i.bMask, b) | i.aMask;
}

/// Widens a raw pixel's channel to 8 bits by repeating its high bits, so full scale stays full;
/// a channel of 8 bits or more gives its top 8.
constexpr BYTE ExpandChannel(DWORD raw, DWORD mask) {
  if (mask == 0) return 0;
  const MaskRun run = RunOf(mask);
  const DWORD v = (raw & mask) >> run.shift;
  if (run.bits >= 8) return BYTE(v >> (run.bits - 8));
  DWORD out = 0;
  int built = 0;
  for (; built < 8; built += run.bits) out = (out << run.bits) | v;
  // The loop may overshoot 8 bits; keep the top 8 of what was built.
  return BYTE(out >> (built - 8));
}

/// The palette entry closest to a colour (squared RGB distance; the lowest index wins a tie).
inline BYTE NearestPaletteIndex(const PALETTEENTRY* palette, BYTE r, BYTE g, BYTE b) {
  int best = 0;
  long bestDist = -1;
  for (int i = 0; i < 256; ++i) {
    const long dr = long(palette[i].peRed) - r, dg = long(palette[i].peGreen) - g,
               db = long(palette[i].peBlue) - b;
    const long d = dr * dr + dg * dg + db * db;
    if (bestDist < 0 || d < bestDist) {
      best = i;
      bestDist = d;
      if (d == 0) break;
    }
  }
  return BYTE(best);
}

static_assert(PackRGB(PixelLayout::RGB565, 255, 0, 0) == 0xF800);
static_assert(PackRGB(PixelLayout::RGB555, 0, 255, 0) == 0x03E0);
static_assert(PackRGB(PixelLayout::ARGB4444, 0, 0, 255) == 0xF00F);
static_assert(ExpandChannel(0x1F, 0x1F) == 0xFF && ExpandChannel(0x10, 0x1F) == 0x84);
static_assert(ExpandChannel(0xABCDEF12, 0xFFFFFFFF) == 0xAB && ExpandChannel(0x80000000, 0x80000000) == 0xFF);
static_assert(ExpandChannel(0x3FF, 0x3FF) == 0xFF && ExpandChannel(0x1, 0x1) == 0xFF);

}  // namespace vorn::plat

/// @}
