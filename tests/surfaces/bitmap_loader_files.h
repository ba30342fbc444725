// Bitmap files made in the tests: a 14-byte file header, a 40-byte info header, a colour table
// and the rows, each part adjustable so broken and hostile files can be made as easily as good ones.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/wintypes.h"

namespace vorn::test {

struct BmpFile {
  LONG width = 4;
  LONG height = 2;           // > 0 bottom-up, < 0 top-down
  WORD bitCount = 24;
  DWORD offBits = 54 + 1024; // the rows follow the full colour table
  DWORD compression = 0;
  DWORD headerSize = 40;
  // The stored value of picture pixel (x, y), y counted from the top; its low bytes are written.
  std::function<DWORD(LONG x, LONG y)> pixel = [](LONG x, LONG y) { return DWORD(x) * 16 + DWORD(y); };
  // Colour table entry i as 0x00RRGGBB.
  std::function<DWORD(int i)> color = [](int i) { return DWORD(i) << 16 | DWORD(255 - i) << 8 | DWORD(i / 2); };
  std::size_t rowsWritten = SIZE_MAX;  // fewer rows than the header announces
  std::size_t cutTo = SIZE_MAX;        // the file ends after this many bytes

  std::string Bytes() const {
    std::string b;
    auto put = [&b](DWORD v, int bytes) {
      for (int i = 0; i < bytes; ++i) b.push_back(char((v >> (8 * i)) & 0xFF));
    };
    b += "BM";
    put(0, 4);
    put(0, 4);
    put(offBits, 4);
    put(headerSize, 4);
    put(DWORD(width), 4);
    put(DWORD(height), 4);
    put(1, 2);
    put(bitCount, 2);
    put(compression, 4);
    b.append(20, '\0');  // image size, resolutions, colours used and important
    for (int i = 0; i < 256; ++i) put(color(i), 4);
    b.resize(offBits, '\0');
    const int bytes = bitCount / 8;
    const LONG rows = height < 0 ? -height : height;
    const std::size_t rowSize = (std::size_t(width) * bytes + 3) & ~std::size_t(3);
    // Writing stops at cutTo, so a header may claim rows of any length.
    for (LONG k = 0; k < rows && std::size_t(k) < rowsWritten && b.size() < cutTo; ++k) {
      const LONG y = height > 0 ? rows - 1 - k : k;
      const std::size_t start = b.size();
      for (LONG x = 0; x < width && b.size() < cutTo; ++x) put(pixel(x, y), bytes);
      if (b.size() < cutTo) b.resize(start + rowSize, '\0');
    }
    if (b.size() > cutTo) b.resize(cutTo);
    return b;
  }
};

}  // namespace vorn::test
