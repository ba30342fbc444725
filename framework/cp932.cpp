#include "framework/detail/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "platform/gdi/detail/utf8.h"

namespace {

// Bytes taken by the character that starts `s`, with the same decoding rules as text drawing:
// a malformed byte counts alone.
size_t Utf8SequenceLength(std::string_view s) {
  std::string_view rest = s;
  vorn::plat::gdi::NextCodePoint(rest);
  return s.size() - rest.size();
}

// An iconv conversion descriptor, closed when it goes out of scope.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("iconv cannot convert to ") + to);
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  operator iconv_t() const { return cd_; }

 private:
  iconv_t cd_;
};

}  // namespace

std::string vorn::detail::Utf8ToCp932(std::string_view utf8) {
  Converter cd("CP932", "UTF-8");
  std::string out;
  char buffer[256];
  char* src = const_cast<char*>(utf8.data());
  size_t srcLeft = utf8.size();
  while (srcLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, dst);
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      // Invalid or unconvertible: one "?" stands for the whole character.
      out += '?';
      const size_t skip = std::min(srcLeft, Utf8SequenceLength(std::string_view(src, srcLeft)));
      src += skip;
      srcLeft -= skip;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}
