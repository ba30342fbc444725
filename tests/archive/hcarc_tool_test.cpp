// The hcarc tool as users run it: packing, listing, extracting and verifying, and the one-line
// errors with a non-zero exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "archive/hca_format.h"
#include "tests/archive/archive_bytes.h"
#include "tools/hcarc/archive_writer.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

// A status of -1 means that the command could not be started or did not end by exiting, so it
// equals none of the exit codes the tests expect.
struct Outcome {
  int status;
  std::string output;  // standard output and error
};

// Each test works in its own new folder, and the helpers take names relative to it. Files made by
// one call of Hcarc stay there for the next, until TearDown removes the folder.
class HcarcTool : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it chose over the six X's, so this must be a writable array and not
    // a pointer to a literal.
    char templ[] = "/tmp/hcarc-test-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
  }
  void TearDown() override { fs::remove_all(dir_); }

  Outcome Hcarc(const std::string& args) const {
    // The cd makes relative names in args resolve inside the test's folder, and && keeps the tool
    // from running elsewhere if it fails. The shell splits args at spaces, so one string can carry
    // several arguments.
    const std::string command = "cd '" + dir_.string() + "' && '" HCARC_PATH "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "popen failed"};
    std::string output;
    char buffer[4096];
    // Reading until fread gives 0 drains the pipe before pclose waits, so output longer than the
    // pipe's buffer cannot block the tool.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
  }
  void Write(const fs::path& name, const Bytes& bytes) const {
    // For a name without a folder the parent is dir_ itself, which exists already; for
    // "in/map01.bmp" it makes "in".
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream out(dir_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  Bytes Read(const fs::path& name) const {
    // A file that cannot be opened reads as empty, so a missing output shows up as a mismatch with
    // the expected bytes.
    std::ifstream in(dir_ / name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  fs::path dir_;
};

TEST_F(HcarcTool, PacksListsVerifiesAndExtractsBothKinds) {
  const Bytes picture = ReadDataFile("map01.bmp");
  Write("in/map01.bmp", picture);
  Write("in/表.bin", ToBytes("hyo hyo hyo"));
  for (const bool stored : {false, true}) {
    SCOPED_TRACE(stored ? "stored" : "packed");
    // The inputs are given with their folder "in/", yet the listing and the extracted files below
    // carry the bare names.
    const Outcome pack = Hcarc(std::string("pack ") + (stored ? "--stored " : "") + "a.hca in/map01.bmp in/表.bin");
    ASSERT_EQ(pack.status, 0) << pack.output;
    EXPECT_NE(pack.output.find(stored ? "map01.bmp: 3894 bytes, stored" : "map01.bmp: 3894 bytes, packed "),
              std::string::npos) << pack.output;

    const Outcome list = Hcarc("list a.hca");
    EXPECT_EQ(list.status, 0);
    EXPECT_NE(list.output.find(stored ? "stored archive, 2 entries" : "packed archive, 2 entries"), std::string::npos);
    EXPECT_NE(list.output.find("      3894 "), std::string::npos) << list.output;
    EXPECT_NE(list.output.find("  表.bin\n"), std::string::npos) << list.output;

    const Outcome verify = Hcarc("verify a.hca");
    EXPECT_EQ(verify.status, 0) << verify.output;
    EXPECT_NE(verify.output.find("2 entries ok"), std::string::npos);

    // Without this, the second pass could read the files that the first pass extracted and pass on
    // them.
    fs::remove_all(dir_ / "out");
    ASSERT_EQ(Hcarc("extract a.hca -C out").status, 0);
    EXPECT_EQ(Read("out/map01.bmp"), picture);
    EXPECT_EQ(Read("out/表.bin"), ToBytes("hyo hyo hyo"));
    // One entry by name, without case, into the current folder.
    ASSERT_EQ(Hcarc("extract a.hca MAP01.BMP").status, 0);
    EXPECT_EQ(Read("map01.bmp"), picture);
  }
}

TEST_F(HcarcTool, ErrorsAreOneLineAndAFailingStatus) {
  Write("snow☃.bin", ToBytes("x"));
  Write("ok.bin", ToBytes("ok"));
  Write("not.hca", ReadDataFile("char01.bmp"));
  Bytes broken = BuildArchive({{"a.bin", Bytes(100, 'a')}, {"b.bin", Bytes(100, 'b')}}, true).Bytes;
  // Entry 1, b.bin, now claims 99 bytes while its data still unpacks to 100. Entry 0 is untouched,
  // so verify must report one good and one failed entry and carry on between them.
  vorn::hca::PutU32(EntryField(broken, 1, vorn::hca::kEntrySizeAt), 99);
  Write("broken.hca", broken);
  // In these cases status 1 goes with a job that failed and 2 with a command line that is answered
  // by the usage text.
  const struct {
    const char* args;
    int status;
    const char* output;
  } cases[] = {
      {"pack x.hca missing.bin", 1, "hcarc: cannot open 'missing.bin'\n"},
      {"pack x.hca .", 1, "hcarc: '.' is not a file\n"},
      {"pack x.hca snow☃.bin", 1, "hcarc: the name 'snow☃.bin' cannot be written in CP932\n"},
      {"pack x.hca ok.bin ok.bin", 1, "hcarc: the name 'ok.bin' is given twice (names are compared without case)\n"},
      {"list not.hca", 1, "hcarc: Halcyra Archiveの扱えるデータではありません\n"},
      {"list nothing.hca", 1, "hcarc: Cannot open file \"nothing.hca\". No such file or directory\n"},
      {"extract broken.hca c.bin", 1, "hcarc: no entry named 'c.bin'\n"},
      {"verify broken.hca", 1,
       "ok      a.bin (100 bytes)\n"
       "FAILED  b.bin: Byte-pair data: the entry expands to more than 99 bytes, its directory gives 99\n"
       "hcarc: 1 of 2 entries failed\n"},
      {"pack", 2, "usage: hcarc pack"},
      {"unpack a.hca", 2, "usage: hcarc pack"},
      {"extract a.hca -C", 2, "usage: hcarc pack"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome run = Hcarc(c.args);
    EXPECT_EQ(run.status, c.status);
    // The output is cut to the expected length before comparing, since the usage cases give only
    // the first words of that text. Output that is too short still fails.
    EXPECT_EQ(run.output.substr(0, std::string(c.output).size()), c.output);
  }
  // None of the failed pack commands above may leave an archive behind, even where the first
  // input, ok.bin, was good.
  EXPECT_FALSE(fs::exists(dir_ / "x.hca"));
}

// Entry names come from the file: one that would lead out of the target folder, or that is not
// valid CP932 (shown in hexadecimal), is refused and nothing is written for it.
TEST_F(HcarcTool, ExtractWritesOnlyInsideItsFolder) {
  const struct {
    std::string name;  // CP932
    std::string shown;
  } cases[] = {{"../evil.bin", "../evil.bin"}, {"..\\evil.bin", "..\\evil.bin"}, {"/tmp/evil.bin", "/tmp/evil.bin"},
               {"..", ".."},                   {"sub/evil.bin", "sub/evil.bin"},   {"\x83", "0x83"}};
  for (const auto& [name, shown] : cases) {
    SCOPED_TRACE(shown);
    // The archive is built with the plain name "x" and renamed in its finished bytes, so the rest
    // of it stays as BuildArchive made it.
    Bytes archive = BuildArchive({{"x", ToBytes("evil")}}, false).Bytes;
    SetEntryName(archive, 0, name);
    Write("evil.hca", archive);
    // The target lies two levels down, so "../evil.bin" would land in out/evil.bin, still inside
    // the test's folder and where the check below looks.
    const Outcome run = Hcarc("extract evil.hca -C out/inner");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "hcarc: refusing to extract entry '" + shown + "': its name is not a plain file name\n");
    EXPECT_FALSE(fs::exists(dir_ / "out" / "evil.bin"));
    EXPECT_FALSE(fs::exists(dir_ / "out" / "inner" / "sub"));
  }
}

}  // namespace
}  // namespace vorn::test
