#include "archive/detail/cp932_name.h"

#include <iconv.h>

#include <algorithm>
#include <memory>
#include <type_traits>

namespace vorn::hca {

namespace {

std::optional<std::string> Convert(const char* to, const char* from, std::string_view text) {
  // ASCII (0x5C and 0x7E included) is the same in both; most names need no converter.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::string(text);
  const iconv_t opened = iconv_open(to, from);
  if (opened == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  const std::unique_ptr<std::remove_pointer_t<iconv_t>, int (*)(iconv_t)> cd(opened, iconv_close);
  // One call converts it all: no character takes more than three bytes for each byte it had
  // (a half-width katakana is one byte in CP932 and three in UTF-8). Any invalid or
  // unconvertible character, or one cut off at the end, fails the call.
  std::string out(text.size() * 3, '\0');
  char* src = const_cast<char*>(text.data());
  size_t srcLeft = text.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  if (iconv(cd.get(), &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) return std::nullopt;
  out.resize(out.size() - dstLeft);
  return out;
}

}  // namespace

std::string Cp932LowerCase(std::string_view cp932) {
  std::string out(cp932);
  for (size_t i = 0; i < out.size(); ++i) {
    const auto b = static_cast<unsigned char>(out[i]);
    if (IsCp932LeadByte(b))
      ++i;  // its second byte is part of the character, whatever it looks like
    else if (b >= 'A' && b <= 'Z')
      out[i] = char(b + ('a' - 'A'));
  }
  return out;
}

std::optional<std::string> Utf8ToCp932Exact(std::string_view utf8) { return Convert("CP932", "UTF-8", utf8); }

std::optional<std::string> Cp932ToUtf8Exact(std::string_view cp932) { return Convert("UTF-8", "CP932", cp932); }

}  // namespace vorn::hca
