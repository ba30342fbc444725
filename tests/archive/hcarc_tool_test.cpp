// The hcarc tool as users run it: packing, listing, extracting and verifying, the command line
// (options anywhere, help and version), and the one-line errors with a non-zero exit status.
#include <sys/stat.h>

#include "archive/hca_format.h"
#include "tests/archive/hcarc_fixture.h"
#include "tools/hcarc/archive_writer.h"
#include "vorn/version.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

// Both rounds run in the same folder, packed first and stored second. The second pack writes over
// the first round's a.hca and must still succeed, so packing, unlike extracting, needs no --force
// to replace a file.
TEST_F(HcarcTool, PacksListsVerifiesAndExtractsBothKinds) {
  const Bytes picture = ReadDataFile("map01.bmp");
  Write("in/map01.bmp", picture);
  // In CP932 the character 表 is the two bytes 95 5C, and 5C alone is a backslash. Code that looked
  // for path separators byte by byte would cut this name in two.
  Write("in/表.bin", ToBytes("hyo hyo hyo"));
  for (const bool stored : {false, true}) {
    SCOPED_TRACE(stored ? "stored" : "packed");
    const HcarcOutcome pack = Hcarc(std::string("pack ") + (stored ? "--stored " : "") + "a.hca in/map01.bmp in/表.bin");
    ASSERT_EQ(pack.status, 0) << pack.output;
    EXPECT_TRUE(Contains(pack.output, stored ? "map01.bmp: 3894 bytes, stored" : "map01.bmp: 3894 bytes, packed "))
        << pack.output;

    const HcarcOutcome list = Hcarc("list a.hca");
    EXPECT_EQ(list.status, 0);
    EXPECT_TRUE(Contains(list.output, stored ? "stored archive, 2 entries" : "packed archive, 2 entries"));
    // The size is padded on the left: six spaces and four digits, so the number ends at a fixed
    // column.
    EXPECT_TRUE(Contains(list.output, "      3894 ")) << list.output;
    EXPECT_TRUE(Contains(list.output, "  表.bin\n")) << list.output;

    const HcarcOutcome verify = Hcarc("verify a.hca");
    EXPECT_EQ(verify.status, 0) << verify.output;
    EXPECT_TRUE(Contains(verify.output, "2 entries ok"));

    // The first round's files would stand in the way of the second extraction, which runs without
    // --force. In the first round there is no such folder, and remove_all then does nothing.
    fs::remove_all(dir_ / "out");
    ASSERT_EQ(Hcarc("extract a.hca -C out").status, 0);
    // Entries carry the bare file name: what was packed from in/ comes out directly under out/, a
    // folder that extract has to make itself.
    EXPECT_EQ(Read("out/map01.bmp"), picture);
    EXPECT_EQ(Read("out/表.bin"), ToBytes("hyo hyo hyo"));
    // One entry by name, without case, into the current folder; the first round's copy is
    // replaced only because --force says so.
    ASSERT_EQ(Hcarc("extract a.hca MAP01.BMP --force").status, 0);
    // The file must bear the entry's own spelling, not that of the command line. Read gives no
    // bytes for a file that is not there, so on a file system that tells case apart a MAP01.BMP
    // would fail here in the first round.
    EXPECT_EQ(Read("map01.bmp"), picture);
  }
}

TEST_F(HcarcTool, ErrorsAreOneLineAndAFailingStatus) {
  Write("snow☃.bin", ToBytes("x"));
  Write("ok.bin", ToBytes("ok"));
  Write("not.hca", ReadDataFile("char01.bmp"));
  // A plain open of a FIFO for reading waits until somebody writes to it. The tool has to look at
  // the file's type first, or this case would hang instead of failing.
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  Write("tree/real/a.bin", ToBytes("a"));
  // The target is relative to the link's own folder, so the link leads to tree/real.
  fs::create_directory_symlink("real", dir_ / "tree/link");
  Bytes broken = BuildArchive({{"a.bin", Bytes(100, 'a')}, {"b.bin", Bytes(100, 'b')}}, true).Bytes;
  // Entry 1 is b.bin, counted from 0. Its data still unpacks to 100 bytes while the directory now
  // says 99, so verify must fail it and still report a.bin as ok.
  vorn::hca::PutU32(EntryField(broken, 1, vorn::hca::kEntrySizeAt), 99);
  Write("broken.hca", broken);
  constexpr const char* kUsage = "usage: hcarc pack";
  // Status 1 means that the command was understood but could not be carried out; status 2 means
  // that the command line itself was wrong, and then the usage follows the error line.
  const struct {
    const char* args;
    int status;
    std::string output;
  } cases[] = {
      {"pack x.hca missing.bin", 1, "hcarc: cannot open 'missing.bin'"},
      {"pack x.hca fifo", 1, "hcarc: 'fifo' is not a file\n"},
      {"pack x.hca tree", 1, "hcarc: 'tree/link' is a link to a folder; give that folder itself\n"},
      {"pack x.hca snow☃.bin", 1, "hcarc: the name 'snow☃.bin' cannot be written in CP932\n"},
      {"pack x.hca ok.bin ok.bin", 1, "hcarc: the name 'ok.bin' is given twice (names are compared without case)\n"},
      {"list not.hca", 1, "hcarc: not an archive: bytes 4 to 7 are not the signature \"HCA0\"\n"},
      {"list nothing.hca", 1, "hcarc: Cannot open file \"nothing.hca\". No such file or directory\n"},
      {"extract broken.hca c.bin", 1, "hcarc: no entry named 'c.bin'\n"},
      {"verify broken.hca", 1,
       "ok      a.bin (100 bytes, inside the file, unpacks to its size)\n"
       "FAILED  b.bin: Byte-pair data: the entry expands to more than 99 bytes, its directory gives 99\n"
       "hcarc: 1 of 2 entries failed\n"},
      {"", 2, std::string("hcarc: no command given\n") + kUsage},
      {"pack", 2, std::string("hcarc: pack needs an archive and at least one file or folder\n") + kUsage},
      {"pack x.hca", 2, std::string("hcarc: pack needs an archive and at least one file or folder\n") + kUsage},
      {"list", 2, std::string("hcarc: list needs one archive\n") + kUsage},
      {"verify a.hca b.hca", 2, std::string("hcarc: verify needs one archive\n") + kUsage},
      {"unpack a.hca", 2, std::string("hcarc: unknown command 'unpack'\n") + kUsage},
      {"pack --packed x.hca ok.bin", 2, std::string("hcarc: unknown option '--packed'\n") + kUsage},
      {"list --stored a.hca", 2, std::string("hcarc: --stored does not apply to list\n") + kUsage},
      {"verify -C out a.hca", 2, std::string("hcarc: -C does not apply to verify\n") + kUsage},
      {"extract a.hca -C", 2, std::string("hcarc: -C needs a folder\n") + kUsage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const HcarcOutcome run = Hcarc(c.args);
    EXPECT_EQ(run.status, c.status);
    // Only the beginning is compared, so an expected text may stop early: before the system's
    // reason for missing.bin, or after the first words of the usage. Output shorter than the
    // expected text still fails.
    EXPECT_EQ(run.output.substr(0, c.output.size()), c.output);
  }
  // The pack cases that name an archive all name x.hca, so this one check shows that no failed
  // pack left a file behind.
  EXPECT_FALSE(Exists("x.hca"));
}

// Help and version are asked for, so they go to standard output with success; the help names
// every command and option.
TEST_F(HcarcTool, HelpAndVersionGoToStandardOutput) {
  // Help wins over the rest of the line: pack without its operands is no usage error here, and
  // x.hca, which does not exist, is not opened.
  for (const char* args : {"--help", "-h", "pack --help", "--help verify x.hca"}) {
    SCOPED_TRACE(args);
    const HcarcOutcome help = Hcarc(args, true);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.errors, "");
    // The words that begin with a line break and two spaces must start an indented line of their
    // own; a mention in running text does not count.
    for (const char* word : {"hcarc pack", "hcarc list", "hcarc extract", "hcarc verify", "\n  pack ", "\n  list ",
                             "\n  extract ", "\n  verify ", "\n  --stored ", "\n  --force ", "\n  -C FOLDER ",
                             "\n  -h, --help ", "\n  --version ", "no checksum", "Exit status"})
      EXPECT_TRUE(Contains(help.output, word)) << word;
  }
  const HcarcOutcome version = Hcarc("--version", true);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, std::string("hcarc (vorn) ") + VORN_VERSION_STRING + "\n");
  EXPECT_EQ(version.errors, "");
  // The text is 31 characters long; the usage comes after it. With the streams kept apart, this
  // also shows that errors go to standard error.
  EXPECT_EQ(Hcarc("--bogus", true).errors.substr(0, 31), "hcarc: unknown option '--bogus'");
}

// Options mean the same wherever they stand; after "--" every word is an operand, so a file
// may be called "--stored".
TEST_F(HcarcTool, OptionsMayComeAnywhere) {
  Write("in/map01.bmp", ReadDataFile("map01.bmp"));
  Write("--stored", ToBytes("a file with an option's name"));
  for (const char* args : {"--stored pack a.hca in/map01.bmp", "pack --stored a.hca in/map01.bmp",
                           "pack a.hca --stored in/map01.bmp", "pack a.hca in/map01.bmp --stored"}) {
    SCOPED_TRACE(args);
    ASSERT_EQ(Hcarc(args).status, 0);
    // This checks two things at once: the option took effect, and the word was not also packed as
    // the file of that name, which would make 2 entries.
    EXPECT_TRUE(Contains(Hcarc("list a.hca").output, "stored archive, 1 entries"));
    fs::remove(dir_ / "a.hca");
  }
  for (const char* args : {"-C out extract a.hca", "extract -C out a.hca MAP01.BMP", "extract a.hca map01.bmp -C out"}) {
    SCOPED_TRACE(args);
    ASSERT_EQ(Hcarc("pack a.hca in/map01.bmp").status, 0);
    ASSERT_EQ(Hcarc(args).status, 0);
    EXPECT_EQ(Read("out/map01.bmp"), ReadDataFile("map01.bmp"));
    // Without this the next round would meet an existing file, and a copy left over could pass for
    // a fresh one.
    fs::remove_all(dir_ / "out");
  }
  const HcarcOutcome dashes = Hcarc("pack b.hca -- --stored");
  ASSERT_EQ(dashes.status, 0) << dashes.output;
  EXPECT_TRUE(Contains(Hcarc("list b.hca").output, "  --stored\n"));
}

// The packing flag covers the whole archive: it is set only when packing makes the archive
// smaller, and a stored archive is then exactly the stored data after the directory.
TEST_F(HcarcTool, PacksOnlyWhenThatMakesTheArchiveSmaller) {
  Bytes noise(3000);
  std::uint32_t seed = 12345;
  // A fixed seed gives the same bytes on every run. The arithmetic wraps at 32 bits, and the top
  // byte is taken because the low bits of such a generator repeat after short periods. The first
  // step gives 3554416254, whose top byte is 211.
  for (std::uint8_t& b : noise) b = std::uint8_t((seed = seed * 1103515245 + 12345) >> 24);
  Write("noise.bin", noise);
  Write("note.txt", ToBytes("Hello, new user! This is a short note.\n"));
  Write("map01.bmp", ReadDataFile("map01.bmp"));
  // The last case shows that the choice is made on the total: note.txt alone does not shrink, but
  // the picture saves more than the note costs.
  const struct {
    const char* files;
    bool packed;
  } cases[] = {{"noise.bin", false}, {"note.txt", false}, {"noise.bin note.txt", false}, {"map01.bmp", true},
               {"map01.bmp note.txt", true}};
  for (const auto& [files, packed] : cases) {
    SCOPED_TRACE(files);
    const HcarcOutcome pack = Hcarc(std::string("pack a.hca ") + files);
    ASSERT_EQ(pack.status, 0) << pack.output;
    EXPECT_EQ(Contains(pack.output, "packing would not make the archive smaller"), !packed) << pack.output;
    EXPECT_TRUE(Contains(Hcarc("list a.hca").output, packed ? "packed archive" : "stored archive"));
    EXPECT_EQ(Hcarc("verify a.hca").status, 0);
  }
  ASSERT_EQ(Hcarc("pack a.hca noise.bin").status, 0);
  // With one entry the file is the header, one directory entry and the 3000 bytes of noise, with
  // no padding.
  EXPECT_EQ(Read("a.hca").size(), vorn::hca::kHeaderSize + vorn::hca::kEntrySize + noise.size());
}

// verify reads every entry's data, but the format has no checksum: it says what it checked, and
// that a changed stored byte is beyond it. (Packed data that does not unpack is a failure: see
// the errors above.)
TEST_F(HcarcTool, VerifySaysWhatItChecked) {
  Write("map01.bmp", ReadDataFile("map01.bmp"));
  ASSERT_EQ(Hcarc("pack a.hca map01.bmp --stored").status, 0);
  Bytes archive = Read("a.hca");
  archive.back() ^= 0x01;  // a pixel of the picture's last row
  Write("a.hca", archive);
  const HcarcOutcome stored = Hcarc("verify a.hca");
  EXPECT_EQ(stored.status, 0);
  EXPECT_EQ(stored.output,
            "ok      map01.bmp (3894 bytes, inside the file)\n"
            "1 entries ok. Checked: the header, the directory, that each entry's data lies inside the file.\n"
            "Not checked: the stored bytes themselves; the format has no checksum for them.\n");

  // This packs again from the untouched map01.bmp, so the byte changed above is gone from a.hca.
  ASSERT_EQ(Hcarc("pack a.hca map01.bmp").status, 0);
  const HcarcOutcome packed = Hcarc("verify a.hca");
  EXPECT_EQ(packed.status, 0);
  EXPECT_EQ(packed.output,
            "ok      map01.bmp (3894 bytes, inside the file, unpacks to its size)\n"
            "1 entries ok. Checked: the header, the directory, that each entry's data lies inside the file and "
            "unpacks to exactly its size.\n"
            "Not checked: the format has no checksum, so changed bytes that still unpack to the right size are not "
            "found.\n");
}

}  // namespace
}  // namespace vorn::test
