/*
 * Builds archives in memory, reads entries back and compares either the bytes or the exact error
 * text. Archives come from the packing tool's own builder, and cases it would refuse to build are
 * made by patching or cutting the finished bytes. Small helpers turn a read into plain bytes or an
 * error string, which lets most cases be rows of a table. The lookup and round-trip tests run once
 * stored and once packed; the others cover loading from disk, the signature, malformed input and
 * the names the writer refuses.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "archive/hcarc.h"
#include "framework/last_error.h"
#include "tests/archive/archive_bytes.h"
#include "tools/hcarc/archive_writer.h"

namespace vorn::test {
namespace {

constexpr const char* kNotAnArchive = "Halcyra Archiveの扱えるデータではありません";

// The name goes in exactly as it was asked for, not in its stored spelling or a lower-cased form,
// so a lookup must report the caller's own text.
std::string NotFound(const std::string& name) {
  return "アーカイブ内には指定されたID '" + name + "' を持つデータが見つかりません";
}

Bytes Archive(const std::vector<THCAInput>& inputs, bool packed) { return BuildArchive(inputs, packed).Bytes; }

// Checks that the returned stream stands at 0, so a caller can read it without seeking first. A
// failed check is recorded but the bytes still come back.
Bytes Read(const Bytes& archive, const std::string& name, std::int64_t maxEntrySize = vorn::hca::kMaxEntrySize) {
  const auto in = StreamOf(archive);
  const auto out = ReadArchiveEntry(*in, name, maxEntrySize);
  EXPECT_EQ(out->Position(), 0);
  return Contents(*out);
}

// Only EHCAError becomes text. Another exception, such as bad_alloc, passes through and fails the
// test, so it can't pass for a format error. A successful read yields "no error", which matches
// none of the expected messages.
std::string ErrorOf(const Bytes& archive, const std::string& name, std::int64_t maxEntrySize = vorn::hca::kMaxEntrySize) {
  try {
    Read(archive, name, maxEntrySize);
  } catch (const EHCAError& e) {
    return e.what();
  }
  return "no error";
}

// CP932 names: 表 ends in 0x5C (a backslash); ア is 0x83 0x41, whose second byte reads as
// 'A', and lower-casing that byte would turn it into ヂ, 0x83 0x61; the half-width ｱ is the one
// byte 0xB1, no lead byte, so the 'B' after it is a letter.
const std::string kHyo = "\x95\x5C.bmp";
// The literal is split because a hex escape takes every hex digit that follows it: written as one,
// \xB1B would be a single value too large for a byte.
const std::string kHalfA = "\xB1" "B.bmp";
const std::string kA = "\x83\x41.bmp";
// Differs from kA only by 0x20 in the second byte, 0x61 against 0x41, the same distance as between
// 'a' and 'A'.
const std::string kDi = "\x83\x61.bmp";

class ArchiveReader : public testing::TestWithParam<bool> {};  // parameter: packed

TEST_P(ArchiveReader, FindsNamesWithoutCaseInCp932) {
  // ヂ stands before ア on purpose. If lower-casing reached second bytes, 0x83 0x41 would become
  // 0x83 0x61, and asking for ア.bmp would stop at the earlier entry and give "di" instead of "a".
  const Bytes archive = Archive({{"char01.bmp", ToBytes("chars")},
                                 {"MAP01.BMP", ToBytes("map")},
                                 {kDi, ToBytes("di")},
                                 {kA, ToBytes("a")},
                                 {kHyo, ToBytes("hyo")},
                                 {kHalfA, ToBytes("half")},
                                 {"Mixed_Case-9.Bin", ToBytes("mixed")}},
                                GetParam());
  // Entries are stored under CP932 bytes but asked for with ordinary literals, so each Japanese
  // row also needs the name converted before it is compared.
  const struct {
    const char* asked;
    const char* expected;
  } cases[] = {
      {"char01.bmp", "chars"}, {"CHAR01.BMP", "chars"},  {"Char01.Bmp", "chars"},      {"map01.bmp", "map"},
      {"MAP01.bmp", "map"},    {"ア.bmp", "a"},          {"ア.BMP", "a"},               {"ヂ.bmp", "di"},
      {"表.BMP", "hyo"},       {"mixed_case-9.bin", "mixed"}, {"ｱb.BMP", "half"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(Read(archive, c.asked), ToBytes(c.expected));
  }
  // Comparison covers the whole name: a missing last letter, an extra space or the bare 表 finds
  // nothing. ☃ has no CP932 code, and must still be reported as a missing entry rather than as a
  // conversion error.
  for (const char* missing : {"char01.bm", "char01.bmp ", "ａ.bmp", "☃.bmp", "", "表"}) {
    SCOPED_TRACE(missing);
    EXPECT_EQ(ErrorOf(archive, missing), NotFound(missing));
  }
}

TEST_P(ArchiveReader, TheFirstOfTwoEqualNamesWinsAndOffsetZeroIsMissing) {
  Bytes archive = Archive({{"a.bmp", ToBytes("first")}, {"b.bmp", ToBytes("second")}, {"c.bmp", ToBytes("c")}},
                          GetParam());
  // The duplicate is patched in after building, because BuildArchive refuses two names that are
  // equal without case. Entry 1 still holds "second", so a wrong pick shows in the data.
  SetEntryName(archive, 1, "A.BMP");
  EXPECT_EQ(Read(archive, "a.bmp"), ToBytes("first"));
  EXPECT_EQ(Read(archive, "A.bmp"), ToBytes("first"));
  // The first equal name decides even when its data offset of 0 makes it missing.
  vorn::hca::PutU32(EntryField(archive, 0, vorn::hca::kEntryOffsetAt), 0);
  EXPECT_EQ(ErrorOf(archive, "a.bmp"), NotFound("a.bmp"));
  // The zeroed offset concerns entry 0 alone; later entries stay readable.
  EXPECT_EQ(Read(archive, "c.bmp"), ToBytes("c"));
}

TEST_P(ArchiveReader, RoundTripsRandomAndRealDataAtExactlyTheirSize) {
  std::mt19937 rng(7);
  Bytes random(30000);
  // Only the values 0 to 7 occur, so byte pairs repeat often and the packed run has something to
  // replace. The fixed seed gives the same bytes on each run.
  for (auto& b : random) b = std::uint8_t(rng() % 8);
  const std::vector<THCAInput> inputs{{"random.bin", random},
                                      {"empty.bin", {}},
                                      {"one.bin", {42}},
                                      {"map01.bmp", ReadDataFile("map01.bmp")},
                                      {"char01.bmp", ReadDataFile("char01.bmp")}};
  // Calls BuildArchive directly because the check on the input position needs the entry table,
  // which Archive() drops.
  const THCABuilt built = BuildArchive(inputs, GetParam());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE(inputs[i].Name);
    const auto in = StreamOf(built.Bytes);
    const auto out = ReadArchiveEntry(*in, inputs[i].Name);
    EXPECT_EQ(out->Position(), 0);
    EXPECT_EQ(Contents(*out), inputs[i].Data);
    // Left just after the entry's data, the last bytes read.
    EXPECT_EQ(in->Position(), built.Entries[i].DataOffset + built.Entries[i].PackedSize);
  }
}

// testing::Bool() runs each test with false and then true; the lambda makes the test names end in
// Stored or Packed instead of an index.
INSTANTIATE_TEST_SUITE_P(StoredAndPacked, ArchiveReader, testing::Bool(),
                         [](const auto& info) { return info.param ? "Packed" : "Stored"; });

// Each failure keeps the message the format fixes and says in English which failure it is, with
// the archive's and the entry's names, also as the last error.
TEST(ArchiveReaderFile, LoadArchiveEntrySaysWhichFailureWithBothNames) {
  // Relative names in the working directory: the expected messages repeat them as given, without a
  // path.
  const std::string name = "archive-reader-load.hca", folder = "archive-reader-folder.hca", bitmap = "archive-reader-bmp.hca",
                    damaged = "archive-reader-damaged.hca";
  const Bytes archive = Archive({{"x.bmp", ToBytes("xyz")}}, true);
  // The stream closes when the lambda returns, so the bytes are in the file before a load opens
  // it.
  const auto write = [](const std::string& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  };
  write(name, archive);
  write(bitmap, ReadDataFile("char01.bmp"));
  // Keeps the 256-byte header and 44 bytes of the single 268-byte directory entry, the two figures
  // the expected message gives.
  write(damaged, Bytes(archive.begin(), archive.begin() + 300));
  std::filesystem::create_directory(folder);
  EXPECT_EQ(Contents(*LoadArchiveEntry(name, "X.BMP")), ToBytes("xyz"));

  // Selects the exception class: Open means EFOpenError, for a file that can't be opened; Format
  // means EHCAError, for one that opens but has the wrong content or lacks the entry.
  enum Kind { Open, Format };
  const struct {
    std::string archive;
    const char* entry;
    Kind kind;
    std::string message;  // what() as before, "" when it is English already
    std::string english;
  } cases[] = {
      {"archive-reader-none.hca", "x.bmp", Open, "", "archive \"archive-reader-none.hca\", entry \"x.bmp\": the archive file is not found"},
      {folder, "x.bmp", Open, "",
       "archive \"" + folder + "\", entry \"x.bmp\": cannot open the archive file: Cannot open file \"" + folder +
           "\". Is a directory"},
      {bitmap, "x.bmp", Format, kNotAnArchive,
       "archive \"" + bitmap + "\", entry \"x.bmp\": not an archive: bytes 4 to 7 are not the signature \"HCA0\""},
      {damaged, "x.bmp", Format, "",
       "archive \"" + damaged + "\", entry \"x.bmp\": Archive: the directory of 1 entries needs 268 bytes, the file holds 44 after its header"},
      {name, "y.bmp", Format, NotFound("y.bmp"),
       "archive \"" + name + "\", entry \"y.bmp\": no such entry (names are compared without case)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive + " " + c.entry);
    // Cleared for each row, so the text compared afterwards must have been set by this load and
    // not left by an earlier one.
    VornClearError();
    try {
      LoadArchiveEntry(c.archive, c.entry);
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      // Comparing the kind with the cast result tests both directions: the expected class must
      // match and the other one must not.
      EXPECT_EQ(c.kind == Open, dynamic_cast<const EFOpenError*>(&e) != nullptr);
      EXPECT_EQ(c.kind == Format, dynamic_cast<const EHCAError*>(&e) != nullptr);
      if (!c.message.empty()) {
        EXPECT_EQ(e.Message(), c.message);
      }
      EXPECT_EQ(e.English(), c.english);
      EXPECT_EQ(VornGetError(), c.english);
    }
  }
  // From a stream the entry is named, the archive cannot be.
  const auto in = StreamOf(archive);
  try {
    ReadArchiveEntry(*in, "y.bmp");
    ADD_FAILURE() << "no error";
  } catch (const EHCAError& e) {
    EXPECT_EQ(e.English(), "archive entry \"y.bmp\": no such entry (names are compared without case)");
  }
  // remove() also deletes an empty directory, so the folder can go through the same loop as the
  // files.
  for (const std::string& file : {name, bitmap, damaged, folder}) std::filesystem::remove(file);
}

TEST(ArchiveReaderHeader, OnlyTheSignatureMakesAHeader) {
  THCAHeader header{};
  EXPECT_FALSE(IsArchiveHeader(header));
  std::copy(vorn::hca::kSignature.begin(), vorn::hca::kSignature.end(), header.begin() + 4);
  EXPECT_TRUE(IsArchiveHeader(header));
  // Bytes 3 and 8 are the neighbours of the signature in bytes 4 to 7; changing them must not
  // matter, while changing byte 7 below must.
  header[3] = header[8] = 0xFF;
  EXPECT_TRUE(IsArchiveHeader(header));
  header[7] = '1';
  EXPECT_FALSE(IsArchiveHeader(header));
}

// Every truncated or inconsistent archive gives its own error, without reading outside the
// file or allocating what it claims (a huge allocation would fail as bad_alloc or under the
// sanitizer, not as EHCAError).
TEST(ArchiveReaderMalformed, EachProblemGivesItsError) {
  const Bytes good = Archive({{"a.bmp", ToBytes("aaaa")}, {"b.bmp", ToBytes("bbbbbbbb")}}, false);
  const Bytes goodPacked = Archive({{"a.bmp", Bytes(1000, 'a')}}, true);
  // Takes the archive by value, so each row changes its own copy and the good archive stays intact
  // for the next.
  const auto patched = [](Bytes bytes, auto&& change) {
    change(bytes);
    return bytes;
  };
  // The count is written as unsigned bits, so -3 is stored as 0xFFFFFFFD; the reader must take it
  // as negative and find no entries, not as a huge directory.
  const auto setCount = [](std::int32_t n) { return [n](Bytes& b) { vorn::hca::PutU32(&b[vorn::hca::kCountAt], std::uint32_t(n)); }; };
  // Captures by copy because the returned lambda is called after the parameters are gone.
  const auto setField = [](std::size_t entry, std::size_t at, std::uint32_t v) {
    return [=](Bytes& b) { vorn::hca::PutU32(EntryField(b, entry, at), v); };
  };
  // The data offset is the first field of an entry, so this reads where b.bmp's data starts; the
  // expected message then follows the builder's layout.
  const std::size_t dataB = vorn::hca::GetU32(&good[vorn::hca::kHeaderSize + vorn::hca::kEntrySize]);
  // The directory is checked as a whole before lookup: cut after 256 + 268 + 100 bytes, entry 0 is
  // complete, yet a.bmp is refused because 536 bytes are needed and 368 remain. The absurd count
  // needs 2147483647 * 268 = 575525617396 bytes, a product that does not fit in 32 bits.
  struct {
    const char* name;
    Bytes archive;
    const char* entry;
    std::string message;
  } const cases[] = {
      {"a bitmap", ReadDataFile("char01.bmp"), "a.bmp", kNotAnArchive},
      {"a file of three bytes", {'H', 'C', 'A'}, "a.bmp", kNotAnArchive},
      {"an empty file", {}, "a.bmp", kNotAnArchive},
      {"a header cut short", Bytes(good.begin(), good.begin() + 100), "a.bmp",
       "Archive: the file ends inside its 256-byte header"},
      {"no entries", patched(good, setCount(0)), "a.bmp", NotFound("a.bmp")},
      {"a negative count", patched(good, setCount(-3)), "a.bmp", NotFound("a.bmp")},
      {"an absurd count", patched(good, setCount(0x7FFFFFFF)), "a.bmp",
       "Archive: the directory of 2147483647 entries needs 575525617396 bytes, the file holds " +
           std::to_string(good.size() - 256) + " after its header"},
      {"a directory cut short", Bytes(good.begin(), good.begin() + 256 + 268 + 100), "a.bmp",
       "Archive: the directory of 2 entries needs 536 bytes, the file holds 368 after its header"},
      {"a name without its zero", patched(good, [](Bytes& b) { SetEntryName(b, 0, std::string(256, 'a')); }), "a.bmp",
       "Archive: the name of entry 0 has no ending zero within its 256 bytes"},
      {"data beyond the file", patched(good, setField(1, vorn::hca::kEntryOffsetAt, 0xFFFFFFF0)), "b.bmp",
       "Archive: the data of entry 'b.bmp' (8 bytes at offset 4294967280) runs past the end of the file (" +
           std::to_string(good.size()) + " bytes)"},
      {"a size beyond the file", patched(good, setField(1, vorn::hca::kEntrySizeAt, 9)), "b.bmp",
       "Archive: the data of entry 'b.bmp' (9 bytes at offset " + std::to_string(dataB) +
           ") runs past the end of the file (" + std::to_string(good.size()) + " bytes)"},
      {"data cut off the file's end", Bytes(good.begin(), good.end() - 1), "b.bmp", "runs past the end of the file"},
      {"a packed size beyond the file", patched(goodPacked, setField(0, vorn::hca::kEntryPackedSizeAt, 0x7FFFFFFF)), "a.bmp",
       "(2147483647 bytes at offset 524) runs past the end of the file"},
      {"packed data that unpacks shorter", patched(goodPacked, setField(0, vorn::hca::kEntrySizeAt, 1001)), "a.bmp",
       "Byte-pair data: the entry expands to 1000 bytes, its directory gives 1001"},
      {"packed data that unpacks longer", patched(goodPacked, setField(0, vorn::hca::kEntrySizeAt, 999)), "a.bmp",
       "Byte-pair data: the entry expands to more than 999 bytes, its directory gives 999"},
      {"packed data cut short", patched(goodPacked, setField(0, vorn::hca::kEntryPackedSizeAt, 5)), "a.bmp",
       "Byte-pair data: the stream ends inside block 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string error = ErrorOf(c.archive, c.entry);
    // A substring search, so a row may give only the telling part of a message, as the row for
    // data cut off the file's end does.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // An entry above the caller's limit is refused before its data is read.
  EXPECT_EQ(ErrorOf(good, "b.bmp", 7), "Archive: the data of entry 'b.bmp' is 8 bytes, more than the 7 an entry may have");
  // The limit is inclusive: 8 bytes pass a limit of 8 and fail one of 7.
  EXPECT_EQ(Read(good, "b.bmp", 8), ToBytes("bbbbbbbb"));
}

TEST(ArchiveWriter, RefusesNamesTheReaderCouldNotFind) {
  // The name field has 256 bytes including the ending zero, so 255 is the longest name. The
  // explicit length 3 keeps the zero byte inside the string; a plain literal would stop at "a". Of
  // two names equal without case, a lookup could reach only the first.
  const struct {
    const char* name;
    std::vector<THCAInput> inputs;
    const char* message;
  } cases[] = {
      {"too long", {{std::string(256, 'n'), {}}}, "is 256 bytes long in CP932; at most 255 fit"},
      {"empty", {{"", {}}}, "an entry needs a name"},
      {"a zero byte", {{std::string("a\0b", 3), {}}}, "an entry name holds a zero byte"},
      {"equal without case", {{"x.bmp", {}}, {"X.BMP", {}}}, "'X.BMP' is given twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      BuildArchive(c.inputs, false);
      ADD_FAILURE() << "no error";
    } catch (const EHCAError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // The longest name that fits, and two names that differ only where lower-casing must not
  // reach (the second byte of ア and ヂ), are accepted.
  EXPECT_EQ(Read(Archive({{std::string(255, 'n'), ToBytes("n")}}, false), std::string(255, 'N')), ToBytes("n"));
  EXPECT_NO_THROW(BuildArchive({{kA, {}}, {kDi, {}}}, true));
}

}  // namespace
}  // namespace vorn::test
