// A pixel buffer for drawing tests, surrounded by guard bytes (a row above, a row below and
// bytes right of every row) so that a write outside the buffer shows as a changed guard.
#pragma once

#include <array>
#include <cstring>
#include <vector>

#include "platform/gdi/detail/surface_dc.h"
#include "platform/gdi/gdi.h"

namespace vorn::plat::gditest {

inline constexpr BYTE kGuard = 0xCD;

class TestSurface {
 public:
  TestSurface(LONG width, LONG height, vorn::plat::PixelLayout layout, const PALETTEENTRY* palette = nullptr) {
    const int bpp = vorn::plat::Info(layout).bytesPerPixel;
    buf_.pitch = width * bpp + 8;
    memory_.assign(std::size_t(buf_.pitch) * (height + 2), kGuard);
    buf_.bits = memory_.data() + buf_.pitch;
    buf_.width = width;
    buf_.height = height;
    buf_.layout = layout;
    buf_.palette = palette;
    for (LONG y = 0; y < height; ++y) std::memset(buf_.Row(y), 0, std::size_t(width) * bpp);
    dc_ = vorn::plat::CreateSurfaceDC(buf_);
  }
  ~TestSurface() { vorn::plat::DestroySurfaceDC(dc_); }
  TestSurface(const TestSurface&) = delete;
  TestSurface& operator=(const TestSurface&) = delete;

  HDC dc() const { return dc_; }
  const vorn::plat::PixelBuffer& buffer() const { return buf_; }

  DWORD Raw(LONG x, LONG y) const {
    DWORD v = 0;
    std::memcpy(&v, buf_.Row(y) + x * buf_.BytesPerPixel(), buf_.BytesPerPixel());
    return v;
  }
  void Fill(DWORD raw) {
    for (LONG y = 0; y < buf_.height; ++y)
      for (LONG x = 0; x < buf_.width; ++x) std::memcpy(buf_.Row(y) + x * buf_.BytesPerPixel(), &raw, buf_.BytesPerPixel());
  }
  // True when no byte outside the pixels changed.
  bool GuardsIntact() const {
    const std::size_t rowBytes = std::size_t(buf_.width) * buf_.BytesPerPixel();
    for (LONG y = -1; y <= buf_.height; ++y) {
      const BYTE* row = memory_.data() + std::size_t(y + 1) * buf_.pitch;
      const std::size_t from = (y < 0 || y == buf_.height) ? 0 : rowBytes;
      for (std::size_t i = from; i < std::size_t(buf_.pitch); ++i)
        if (row[i] != kGuard) return false;
    }
    return true;
  }

 private:
  std::vector<BYTE> memory_;
  vorn::plat::PixelBuffer buf_;
  HDC dc_ = nullptr;
};

// A palette of 256 distinct greys with a few pure colours at known places.
inline std::array<PALETTEENTRY, 256> TestPalette() {
  std::array<PALETTEENTRY, 256> p{};
  for (int i = 0; i < 256; ++i) p[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
  p[10] = {255, 0, 0, 0};
  p[11] = {0, 255, 0, 0};
  p[12] = {0, 0, 255, 0};
  return p;
}

}  // namespace vorn::plat::gditest
