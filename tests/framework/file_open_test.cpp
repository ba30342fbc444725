// What a file stream takes: only regular files, without waiting on a FIFO; and a read that
// fails is told from the end of the file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/exceptions.h"
#include "framework/streams.h"
#include "framework/string_list.h"

namespace {

namespace fs = std::filesystem;

class FileOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vorn-file-open-" + std::to_string(::getpid()));
    fs::create_directories(dir / "data" / "map01.mpd");  // a directory where a file is expected
    ASSERT_EQ(::mkfifo((dir / "data" / "fifo.bmp").c_str(), 0600), 0);
    std::ofstream(dir / "data" / "plain.bin", std::ios::binary) << "ABCD";
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
};

std::string OpenError(const std::string& name, unsigned mode) {
  try {
    TFileStream s(name, mode);
  } catch (const EFOpenError& e) {
    return e.Message();
  }
  return "(opened)";
}

TEST_F(FileOpenTest, OnlyRegularFilesOpenForReading) {
  struct Case {
    std::string name;
    std::string reason;
  };
  const std::string d = dir.string();
  const Case cases[] = {
      {d + "/data/map01.mpd", "Is a directory"},
      {d + "\\data\\map01.mpd", "Is a directory"},
      {d + "/data/fifo.bmp", "Not a regular file"},  // must not wait for a writer
      {"/dev/null", "Not a regular file"},
      {d + "/data/none.mpd", "No such file or directory"},
  };
  for (unsigned mode : {fmOpenRead, fmOpenReadWrite})
    for (const Case& c : cases)
      EXPECT_EQ(OpenError(c.name, mode), "Cannot open file \"" + c.name + "\". " + c.reason) << "mode " << mode;

  TFileStream plain((dir / "data" / "plain.bin").string(), fmOpenReadWrite);
  char buf[4];
  plain.ReadBuffer(buf, 4);
  EXPECT_EQ(std::string(buf, 4), "ABCD");
  EXPECT_EQ(plain.Read(buf, 4), 0);  // the end is a result, not an error
}

TEST_F(FileOpenTest, LoadersHandOnTheOpenError) {
  TMemoryStream memory;
  EXPECT_THROW(memory.LoadFromFile((dir / "data" / "map01.mpd").string()), EFOpenError);
  TStringList list;
  EXPECT_THROW(list.LoadFromFile((dir / "data" / "fifo.bmp").string()), EFOpenError);
}

TEST_F(FileOpenTest, AFailingReadIsReportedNotTakenForTheEnd) {
  // The process's own memory through /proc: a regular file whose page 0 is never mapped, so
  // reading it fails with an I/O error.
  TFileStream mem("/proc/self/mem", fmOpenRead);
  char buf[16];
  try {
    mem.Read(buf, sizeof buf);
    FAIL() << "the read did not fail";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Cannot read file \"/proc/self/mem\". Input/output error");
  }
  EXPECT_THROW(mem.ReadBuffer(buf, sizeof buf), EReadError);  // and again: the error was not kept as an end
}

}  // namespace
