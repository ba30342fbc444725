// Archive entry names: CP932 (Shift-JIS) bytes on disk, UTF-8 in the program. Names are
// compared after the code page's lower-casing, which changes the ASCII capitals of single-byte
// characters only: the second byte of a double-byte character can look like a letter (0x41 to
// 0x5A) or a backslash (0x5C) and is never touched.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn::hca {

// True for the first byte of a CP932 double-byte character.
constexpr bool IsCp932LeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The name with the ASCII capitals of its single-byte characters made small.
std::string Cp932LowerCase(std::string_view cp932);

// Exact conversions: nullopt when a character has no counterpart or the input is not valid
// text of its encoding, so a name never matches or lands under a substitute character.
std::optional<std::string> Utf8ToCp932Exact(std::string_view utf8);
std::optional<std::string> Cp932ToUtf8Exact(std::string_view cp932);

}  // namespace vorn::hca
