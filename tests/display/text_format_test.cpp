/*
 * Checks that Format returns the complete printf-style text as a std::string, from empty results
 * to lines longer than 300 bytes.
 */
#include "display/detail/text_format.h"

#include <gtest/gtest.h>

#include <string>

using vorn::detail::Format;

namespace {

TEST(TextFormat, FormatsShortAndLongLinesInFull) {
  EXPECT_EQ(Format("スクリーンモード%d x %d x %d", 640, 480, 16), "スクリーンモード640 x 480 x 16");
  const std::string name(300, 'n');
  const std::string line = Format("指定されたドライバ %s を使用します", name.c_str());
  EXPECT_EQ(line, "指定されたドライバ " + name + " を使用します");
  // 255 characters need 256 bytes with the terminator.
  EXPECT_EQ(Format("%s", std::string(255, 'x').c_str()).size(), 255u);
  EXPECT_EQ(Format("%s", ""), "");
}

}  // namespace
