// A pixel buffer that owns its memory, for blit tests. Rows carry padding bytes (and the pitch
// is odd where the layout allows it) and the first row starts one byte into the memory by
// default, so a routine that writes outside its rectangle, or assumes aligned rows, changes
// bytes a comparison sees.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/blit/detail/blit.h"
#include "platform/blit/detail/pixel_io.h"

namespace vorn::plat::test {

class TestImage {
 public:
  TestImage(PixelLayout layout, LONG width, LONG height, LONG padding = 5, LONG start = 1)
      : start_(start), bytes_(std::size_t(width * Info(layout).bytesPerPixel + padding) * height + start, 0xA5) {
    buf_.layout = layout;
    buf_.width = width;
    buf_.height = height;
    buf_.pitch = width * Info(layout).bytesPerPixel + padding;
    buf_.bits = bytes_.data() + start_;
    for (int i = 0; i < 256; ++i) palette_[i] = PALETTEENTRY{BYTE(i * 7), BYTE(255 - i), BYTE(i * 3), 0};
    buf_.palette = palette_.data();
  }
  TestImage(const TestImage& o) : start_(o.start_), bytes_(o.bytes_), palette_(o.palette_), buf_(o.buf_) {
    buf_.bits = bytes_.data() + start_;
    buf_.palette = palette_.data();
  }
  TestImage& operator=(const TestImage&) = delete;

  const PixelBuffer& Buffer() const { return buf_; }
  const std::vector<BYTE>& Bytes() const { return bytes_; }

  DWORD At(LONG x, LONG y) const {
    const BYTE* p = buf_.Row(y) + x * buf_.BytesPerPixel();
    switch (buf_.BytesPerPixel()) {
      case 1: return blit_detail::LoadPixel<1>(p);
      case 2: return blit_detail::LoadPixel<2>(p);
      case 3: return blit_detail::LoadPixel<3>(p);
      default: return blit_detail::LoadPixel<4>(p);
    }
  }
  void Set(LONG x, LONG y, DWORD v) {
    BYTE* p = buf_.Row(y) + x * buf_.BytesPerPixel();
    switch (buf_.BytesPerPixel()) {
      case 1: blit_detail::StorePixel<1>(p, v); break;
      case 2: blit_detail::StorePixel<2>(p, v); break;
      case 3: blit_detail::StorePixel<3>(p, v); break;
      default: blit_detail::StorePixel<4>(p, v); break;
    }
  }
  // Random pixels (all bits, unused ones included), with about one in four set to one of the
  // given values, so keys and key ranges hit.
  void Randomize(std::uint32_t seed, std::initializer_list<DWORD> common = {}) {
    std::mt19937 rng(seed);
    const std::vector<DWORD> picks(common);
    for (LONG y = 0; y < buf_.height; ++y)
      for (LONG x = 0; x < buf_.width; ++x) {
        DWORD v = rng();
        if (!picks.empty() && rng() % 4 == 0) v = picks[rng() % picks.size()];
        Set(x, y, v);
      }
  }

 private:
  LONG start_;
  std::vector<BYTE> bytes_;
  std::array<PALETTEENTRY, 256> palette_;
  PixelBuffer buf_;
};

}  // namespace vorn::plat::test
