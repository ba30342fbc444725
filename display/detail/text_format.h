// printf-style formatting into a string, for the display's log lines and messages.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

namespace vorn::detail {

[[gnu::format(printf, 1, 2)]] inline std::string Format(const char* format, ...) {
  // Most lines fit the stack buffer; a longer one is formatted again at its full length, so
  // that a long driver name or path never cuts a log line short.
  char buffer[256];
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  std::string text;
  if (n > 0 && std::size_t(n) < sizeof buffer) {
    text.assign(buffer, std::size_t(n));
  } else if (n > 0) {
    text.resize(std::size_t(n));
    std::vsnprintf(text.data(), text.size() + 1, format, again);
  }
  va_end(again);
  return text;
}

}  // namespace vorn::detail
