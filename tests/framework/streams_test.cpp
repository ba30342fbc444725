/*
 * Checks file streams, memory streams and the string list against real files in a temporary
 * folder. A test writes the bytes it needs with Write and reads them back through the framework;
 * the folder is made before each test and removed after it. Most of the checks sit at the edges:
 * short reads, gaps, missing files and mixed line ends.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/exceptions.h"
#include "framework/streams.h"
#include "framework/string_list.h"

namespace {

namespace fs = std::filesystem;

class StreamsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side apart. Tests within one process
    // share the name, which works because TearDown removes the folder before the next SetUp.
    dir = fs::temp_directory_path() / ("vorn-streams-" + std::to_string(::getpid()));
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& bytes) {
    fs::path p = dir / name;
    // Binary mode keeps every line end byte as given. The temporary stream closes at the end of
    // the statement, so the file is complete before it is opened again.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }

  fs::path dir;
};

TEST_F(StreamsTest, FileStreamReadsSeeksAndWorksWithBackslashNames) {
  Write("data/map.bin", "ABCDEFGH");
  std::string name = dir.string() + "\\data\\map.bin";
  TFileStream s(name, fmOpenRead);
  EXPECT_EQ(s.FileName(), name);
  EXPECT_EQ(s.Size(), 8);
  char buf[4] = {};
  s.ReadBuffer(buf, 3);
  EXPECT_EQ(std::string(buf, 3), "ABC");
  EXPECT_EQ(s.Position(), 3);
  EXPECT_EQ(s.Seek(-2, soFromEnd), 6);
  EXPECT_EQ(s.Read(buf, 4), 2);  // short read: Read returns what there was
  EXPECT_EQ(std::string(buf, 2), "GH");
  s.SetPosition(6);
  // Two bytes are left from position 6 and four are asked for: ReadBuffer throws where Read would
  // return 2.
  EXPECT_THROW(s.ReadBuffer(buf, 4), EReadError);
}

TEST_F(StreamsTest, OpeningAMissingFileNamesIt) {
  std::string name = (dir / "data" / "none.mpd").string();
  try {
    TFileStream s(name, fmOpenRead);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_NE(e.Message().find("\"" + name + "\""), std::string::npos) << e.what();
  }
}

TEST_F(StreamsTest, MemoryStreamGrowsOnWriteAndReadsBack) {
  TMemoryStream m;
  m.WriteBuffer("hello", 5);
  // Three bytes past the end of the five written. The next write makes the size 9 and leaves bytes
  // 5 to 7 as zeros.
  m.SetPosition(8);
  m.WriteBuffer("!", 1);
  EXPECT_EQ(m.Size(), 9);
  m.SetPosition(0);
  char buf[9];
  m.ReadBuffer(buf, 9);
  EXPECT_EQ(std::string(buf, 9), std::string("hello\0\0\0!", 9));
  EXPECT_EQ(m.Read(buf, 1), 0);
  EXPECT_THROW(m.ReadBuffer(buf, 1), EReadError);
  EXPECT_THROW(m.Seek(-1, soFromBeginning), EStreamError);

  TFileStream f(Write("x.bin", "xyz"), fmOpenRead);
  TMemoryStream copy;
  copy.LoadFromStream(f);
  EXPECT_EQ(copy.Size(), 3);
  EXPECT_EQ(std::string(static_cast<const char*>(copy.Memory()), 3), "xyz");
}

TEST_F(StreamsTest, StringListSplitsEveryLineEnd) {
  // A line ends at "\r\n", "\r" or "\n", and a final line end opens no further line. So
  // "a\r\rb\n\n" gives "a", an empty line between the two "\r", "b", and one more empty line.
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\r\rb\n\n", {"a", "", "b", ""}},
  };
  for (const Case& c : cases) {
    TStringList list;
    list.LoadFromFile(Write("t.txt", c.text));
    ASSERT_EQ(list.Count(), static_cast<int>(c.lines.size())) << c.text;
    for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.Strings(i), c.lines[static_cast<std::size_t>(i)]);
  }
  TStringList list;
  EXPECT_THROW(list.LoadFromFile((dir / "missing.txt").string()), EFOpenError);
  // The failed load left no lines, so even index 0 is out of range.
  EXPECT_THROW(list.Strings(0), EStringListError);
  list.Add("x");
  list.Insert(0, "w");
  // Text puts "\r\n" after the last line too.
  EXPECT_EQ(list.Text(), "w\r\nx\r\n");
  EXPECT_EQ(list.IndexOf("x"), 1);
}

}  // namespace
