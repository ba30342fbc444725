// Decoding of UTF-8 text for drawing: malformed bytes become U+FFFD, one byte at a time, and
// nothing past the end of the view is read.
#pragma once

#include <string_view>

namespace vorn::plat::gdi {

inline char32_t NextCodePoint(std::string_view& s) {
  constexpr char32_t kReplacement = 0xFFFD;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 1;
  char32_t c = lead;
  char32_t minimum = 0;
  if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07, minimum = 0x10000;
  } else if (lead >= 0xE0) {
    length = lead <= 0xEF ? 3 : 0, c = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xC2) {
    length = 2, c = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0x80) {
    length = 0;
  }
  if (length == 0 || length > s.size()) {
    s.remove_prefix(1);
    return length == 1 ? c : kReplacement;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) {
      s.remove_prefix(1);
      return kReplacement;
    }
    c = (c << 6) | (byte(i) & 0x3F);
  }
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    s.remove_prefix(1);
    return kReplacement;
  }
  s.remove_prefix(length);
  return c;
}

}  // namespace vorn::plat::gdi
