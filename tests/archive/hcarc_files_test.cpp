// What hcarc writes and where: the archive never replaces one of its inputs or a file that is
// not an archive, a folder is packed with its subfolders, and extraction stays inside its folder.
#include <unistd.h>

#include "tests/archive/hcarc_fixture.h"
#include "tools/hcarc/archive_writer.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

TEST_F(HcarcTool, PackNeverWritesOverAFileItMustNotLose) {
  const Bytes picture = ReadDataFile("char01.bmp");
  const Bytes map = ReadDataFile("map01.bmp");
  const Bytes oldArchive = BuildArchive({{"old.bin", ToBytes("old")}}, false).Bytes;
  const struct {
    const char* args;
    const char* error;  // empty: the archive is written
    const char* kept;   // a file that must be unchanged afterwards
    const char* out;    // the archive written
  } cases[] = {
      // The archive's name forgotten: the first picture would have become the archive.
      {"pack char01.bmp map01.bmp", "'char01.bmp' exists and is not an archive; not writing over it (--force would)",
       "char01.bmp", ""},
      {"pack char01.bmp char01.bmp", "refusing to write the archive over its input 'char01.bmp'", "char01.bmp", ""},
      {"pack ./char01.bmp char01.bmp", "refusing to write the archive over its input 'char01.bmp'", "char01.bmp", ""},
      {"pack hard.bmp map01.bmp char01.bmp", "refusing to write the archive over its input 'char01.bmp'", "char01.bmp", ""},
      {"pack --force soft.bmp char01.bmp", "refusing to write the archive over its input 'char01.bmp'", "char01.bmp", ""},
      {"pack --force in/old.hca in", "refusing to write the archive over its input 'in/old.hca'", "in/old.hca", ""},
      {"pack in map01.bmp", "'in' is a folder", "in/old.hca", ""},
      {"pack old.hca map01.bmp", "", "char01.bmp", "old.hca"},               // an archive is replaced
      {"pack --force char01.bmp map01.bmp", "", "map01.bmp", "char01.bmp"},  // as asked
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Write("char01.bmp", picture);
    Write("map01.bmp", map);
    Write("old.hca", oldArchive);
    Write("in/old.hca", oldArchive);
    fs::create_hard_link(dir_ / "char01.bmp", dir_ / "hard.bmp");
    fs::create_symlink("char01.bmp", dir_ / "soft.bmp");
    const Bytes kept = Read(c.kept);

    const HcarcOutcome run = Hcarc(c.args);
    if (*c.error) {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.output, std::string("hcarc: ") + c.error + "\n");
    } else {
      EXPECT_EQ(run.status, 0) << run.output;
      EXPECT_TRUE(Contains(Hcarc(std::string("list ") + c.out).output, "  map01.bmp\n"));
    }
    EXPECT_EQ(Read(c.kept), kept);
    for (const fs::directory_entry& e : fs::directory_iterator(dir_))
      EXPECT_NE(e.path().filename().string()[0], '.') << "a temporary file is left: " << e.path();
  }
}

// A folder is packed with its subfolders, each file under its path inside the folder with '\'
// between the parts; extraction makes the folders again. "表" is 0x95 0x5C in CP932: its second
// byte is a backslash, which must not split the name.
TEST_F(HcarcTool, FoldersArePackedWholeAndComeBackWhole) {
  const struct {
    const char* path;
    const char* entry;
  } files[] = {{"a.bin", "a.bin"}, {"sub/b.bin", "sub\\b.bin"}, {"sub/deeper/c.bin", "sub\\deeper\\c.bin"},
               {"表/表.bin", "表\\表.bin"}};
  for (const auto& f : files) Write(fs::path("in") / f.path, ToBytes(std::string("data of ") + f.path));
  Write("loose.bin", ToBytes("loose"));
  fs::create_directories(dir_ / "in/empty");

  const HcarcOutcome pack = Hcarc("pack all.hca in loose.bin");
  ASSERT_EQ(pack.status, 0) << pack.output;
  const HcarcOutcome list = Hcarc("list all.hca");
  EXPECT_TRUE(Contains(list.output, " 5 entries\n")) << list.output;
  for (const auto& f : files) EXPECT_TRUE(Contains(list.output, std::string("  ") + f.entry + "\n")) << f.entry;

  ASSERT_EQ(Hcarc("extract all.hca -C out").status, 0);
  for (const auto& f : files) EXPECT_EQ(Read(fs::path("out") / f.path), ToBytes(std::string("data of ") + f.path));
  EXPECT_EQ(Read("out/loose.bin"), ToBytes("loose"));
  // One entry asked for by its name, with either separator.
  ASSERT_EQ(Hcarc("extract all.hca sub/deeper/c.bin -C one").status, 0);
  EXPECT_EQ(Read("one/sub/deeper/c.bin"), ToBytes("data of sub/deeper/c.bin"));
}

// Entry names come from the file: one that would lead out of the target folder, or through a
// link inside it, or is not valid CP932 (shown in hexadecimal), is refused, and nothing is
// written, also not for the good entry before it. An existing file is kept (and then nothing
// is written either), and the archive itself is never replaced.
TEST_F(HcarcTool, ExtractWritesOnlyInsideItsFolder) {
  fs::create_directories(dir_ / "outside");
  fs::create_directories(dir_ / "out/inner");
  fs::create_directory_symlink(dir_ / "outside", dir_ / "out/inner/link");
  const std::string escapes = "': its name leads out of the folder";
  const struct {
    std::string name;  // CP932
    std::string error;
  } cases[] = {
      {"../evil.bin", "refusing to extract entry '../evil.bin" + escapes},
      {"..\\evil.bin", "refusing to extract entry '..\\evil.bin" + escapes},
      {"sub/../../evil.bin", "refusing to extract entry 'sub/../../evil.bin" + escapes},
      {"/tmp/evil.bin", "refusing to extract entry '/tmp/evil.bin" + escapes},
      {"\\evil.bin", "refusing to extract entry '\\evil.bin" + escapes},
      {"C:evil.bin", "refusing to extract entry 'C:evil.bin" + escapes},
      {"c:\\evil.bin", "refusing to extract entry 'c:\\evil.bin" + escapes},
      {"..", "refusing to extract entry '.." + escapes},
      {"sub//evil.bin", "refusing to extract entry 'sub//evil.bin" + escapes},
      {"sub/", "refusing to extract entry 'sub/" + escapes},
      {"link/evil.bin", "'out/inner/link' is a symbolic link; refusing to extract through it"},
      {"\x83", "refusing to extract entry '0x83': its name is not valid CP932"},
  };
  for (const auto& [name, error] : cases) {
    SCOPED_TRACE(error);
    Bytes archive = BuildArchive({{"good.bin", ToBytes("good")}, {"x", ToBytes("evil")}}, false).Bytes;
    SetEntryName(archive, 1, name);
    Write("evil.hca", archive);
    const HcarcOutcome run = Hcarc("extract evil.hca -C out/inner");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "hcarc: " + error + "\n");
    EXPECT_FALSE(Exists("evil.bin"));
    EXPECT_FALSE(Exists("outside/evil.bin"));
    EXPECT_TRUE(fs::is_empty(dir_ / "outside"));
    EXPECT_FALSE(Exists("out/inner/good.bin"));
  }

  Write("keep/a.bin", ToBytes("mine"));
  Write("a.hca", BuildArchive({{"b.bin", ToBytes("b")}, {"a.bin", ToBytes("from the archive")}}, false).Bytes);
  EXPECT_EQ(Hcarc("extract a.hca -C keep").output, "hcarc: 'keep/a.bin' exists; not replacing it (--force would)\n");
  EXPECT_EQ(Read("keep/a.bin"), ToBytes("mine"));
  EXPECT_FALSE(Exists("keep/b.bin"));
  // Of two entries with one name the first is extracted, as a lookup finds the first.
  Bytes twice = BuildArchive({{"d.bin", ToBytes("first")}, {"e.bin", ToBytes("second")}}, false).Bytes;
  SetEntryName(twice, 1, "d.bin");
  Write("twice.hca", twice);
  EXPECT_EQ(Hcarc("extract twice.hca -C two").output, "skipping a second entry named 'd.bin'\ntwo/d.bin\n");
  EXPECT_EQ(Read("two/d.bin"), ToBytes("first"));
  const Bytes self = BuildArchive({{"self.hca", ToBytes("not an archive")}}, false).Bytes;
  Write("self.hca", self);
  EXPECT_EQ(Hcarc("extract --force self.hca").output, "hcarc: refusing to extract over the archive itself: './self.hca'\n");
  EXPECT_EQ(Read("self.hca"), self);
}

}  // namespace
}  // namespace vorn::test
