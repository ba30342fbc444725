// Conversion of the program's UTF-8 text into the CP932 (Shift-JIS) bytes that log files use.
#pragma once

#include <string>
#include <string_view>

namespace vorn::detail {

// A character that CP932 cannot hold, or a byte that is not valid UTF-8, becomes "?" so that a
// line is never lost over one character.
std::string Utf8ToCp932(std::string_view utf8);

}  // namespace vorn::detail
