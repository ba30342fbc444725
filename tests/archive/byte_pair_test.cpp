#include <gtest/gtest.h>

#include <random>

#include "archive/byte_pair_decoder.h"
#include "archive/hca_error.h"
#include "tests/archive/archive_bytes.h"
#include "tools/hcarc/byte_pair_encoder.h"

namespace vorn::test {
namespace {

// A block: its table bytes, the 4-byte data length, the data.
Bytes Block(const Bytes& table, const Bytes& data) {
  Bytes b = table;
  std::uint8_t length[4];
  vorn::hca::PutU32(length, std::uint32_t(data.size()));
  b.insert(b.end(), length, length + 4);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

Bytes Decode(const Bytes& packed, std::int32_t hint) {
  const auto in = StreamOf(packed);
  const auto out = DecodeBytePairs(*in, hint);
  EXPECT_EQ(out->Position(), 0);
  EXPECT_EQ(in->Position(), in->Size());
  return Contents(*out);
}

// Every code a literal: skip 128, code 128 given as itself, skip the remaining 127.
const Bytes kAllLiterals{255, 128, 254};
// Code 3 = (1, 2): skip codes 0 to 2, code 3's entry; skip 128 to code 132, its entry as a
// literal; skip the remaining 123.
const Bytes kCode3IsPair12{130, 1, 2, 255, 132, 250};

TEST(BytePairDecode, ExpandsAsTheFormatDefines) {
  Bytes everyByte(256);
  for (int i = 0; i < 256; ++i) everyByte[i] = std::uint8_t(i);
  // A = 200 = (B, 'y'), B = 201 = ('x', 'z'): skip to code 128, give it as a literal, skip to
  // code 200, its entry, a run of one entry for 201, skip the remaining 54.
  const Bytes depthFirst{255, 128, 198, 201, 'y', 0, 'x', 'z', 181};
  struct {
    const char* name;
    Bytes packed;
    std::int32_t hint;
    Bytes expected;
  } const cases[] = {
      {"empty stream: the hint's size, nothing decoded", {}, 5, Bytes(5, 0)},
      {"empty stream, no hint", {}, 0, {}},
      {"run byte 130 skips codes 0 to 2 and gives code 3", Block(kCode3IsPair12, {3, 0, 3}), 5, {1, 2, 0, 1, 2}},
      {"255 128 254: all literals, data copied", Block(kAllLiterals, everyByte), 256, everyByte},
      {"depth first: x z y", Block(depthFirst, {200, 201, 'y'}), 6, {'x', 'z', 'y', 'x', 'z', 'y'}},
      {"each block its own table", Join({Block(kCode3IsPair12, {3}), Block(kAllLiterals, {3})}), 3, {1, 2, 3}},
      {"an empty block", Join({Block(kAllLiterals, {}), Block(kCode3IsPair12, {3})}), 2, {1, 2}},
      {"a run of two entries, a literal and a pair, ending at 255",
       Block({255, 128, 251, 253, 1, 254, 1, 2}, {254, 255}), 3, {254, 1, 2}},
      {"a hint above the output pads with zeros", Block(kCode3IsPair12, {3}), 4, {1, 2, 0, 0}},
      {"a hint below the output is outgrown", Block(kCode3IsPair12, {3, 3}), 1, {1, 2, 1, 2}},
      {"a negative hint counts as none", Block(kCode3IsPair12, {3}), -7, {1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.packed, c.hint), c.expected);
  }
}

TEST(BytePairDecode, ReadsFromTheStreamsPositionToItsEnd) {
  Bytes framed = Join({{9, 9, 9}, Block(kCode3IsPair12, {3})});
  const auto in = StreamOf(framed);
  in->SetPosition(3);
  EXPECT_EQ(Contents(*DecodeBytePairs(*in, 2)), (Bytes{1, 2}));
  EXPECT_EQ(in->Position(), std::int64_t(framed.size()));

  // A file stream is read the same way as a memory stream.
  const std::string name = "byte-pair-position.bin";
  {
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(framed.data()), std::streamsize(framed.size()));
  }
  TFileStream file(name, fmOpenRead);
  file.SetPosition(3);
  EXPECT_EQ(Contents(*DecodeBytePairs(file, 0)), (Bytes{1, 2}));
  std::remove(name.c_str());
}

TEST(BytePairDecode, MalformedStreamsAreRefusedWithTheirReason) {
  // Code c = (c - 1, c - 1) for c = 1 to 40: code 40 stands for 2^40 zeros.
  Bytes doubling{0, 0, 39};
  for (int c = 1; c <= 40; ++c) doubling.insert(doubling.end(), {std::uint8_t(c - 1), std::uint8_t(c - 1)});
  doubling.insert(doubling.end(), {255, 169, 127 + 86});  // skip 128, code 169, skip the rest
  struct {
    const char* name;
    Bytes packed;
    std::int64_t limit;
    const char* message;
  } const cases[] = {
      {"a skip past code 255", Block({255, 128, 255}, {}), 100, "pair table of block 1 (at byte 3) runs past code 255"},
      {"entries past code 255", Block({255, 128, 127}, {}), 100, "pair table of block 1 (at byte 3) runs past code 255"},
      {"a code standing for itself", Block({255, 128, 198, 1, 200, 182}, {200}), 100, "code 200 in block 1"},
      {"a cycle of two pairs", Block({255, 128, 198, 1, 201, 0, 200, 1, 181}, {}), 100, "is part of its own expansion"},
      {"a table cut short", {130, 1}, 100, "the stream ends inside block 1 (at byte 2), 1 more bytes needed"},
      {"a length cut short", Join({kAllLiterals, {1, 0}}), 100, "ends inside block 1 (at byte 3), 4 more bytes needed"},
      {"data shorter than its length", Join({kAllLiterals, {5, 0, 0, 0, 1, 2}}), 100,
       "ends inside block 1 (at byte 7), 5 more bytes needed"},
      {"the second block cut short", Join({Block(kAllLiterals, {1}), {255}}), 100, "ends inside block 2"},
      {"terabytes from a few bytes", Block(doubling, {40}), std::int64_t(1) << 31,
       "expands to more than 2147483648 bytes"},
      {"one byte more than the limit", Block(kCode3IsPair12, {3, 3}), 3, "expands to more than 3 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto in = StreamOf(c.packed);
    try {
      DecodeBytePairs(*in, 0, c.limit);
      ADD_FAILURE() << "no error";
    } catch (const EHCAError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(BytePairDecode, ExactDecodingRefusesAnyOtherLength) {
  const Bytes packed = Block(kCode3IsPair12, {3, 0});
  EXPECT_EQ(Contents(*DecodeBytePairsExactly(packed, 3)), (Bytes{1, 2, 0}));
  EXPECT_THROW(DecodeBytePairsExactly(packed, 4), EHCAError);
  try {
    DecodeBytePairsExactly(packed, 2);
    ADD_FAILURE() << "no error";
  } catch (const EHCAError& e) {
    EXPECT_STREQ(e.what(), "Byte-pair data: the entry expands to more than 2 bytes, its directory gives 2");
  }
}

// Packing and unpacking give the input back, over incompressible, repetitive and real data and
// block sizes that split it anywhere; repetitive and picture data really shrink.
TEST(BytePairRoundTrip, PackedDataUnpacksToTheInput) {
  std::mt19937 rng(11);
  Bytes random(100000);
  for (auto& b : random) b = std::uint8_t(rng());
  Bytes fewValues(50000);  // random over 16 values: pairs abound, runs are rare
  for (auto& b : fewValues) b = std::uint8_t(rng() % 16 * 7);
  const Bytes zeros(70000, 0);
  const Bytes picture = ReadDataFile("map01.bmp");
  ASSERT_FALSE(picture.empty());
  struct {
    const char* name;
    const Bytes& data;
    double maxRatio;  // packed size over input size
  } const cases[] = {
      {"random bytes", random, 1.01}, {"sixteen values", fewValues, 0.75},
      {"zeros", zeros, 0.01},         {"a sample picture", picture, 0.15},
  };
  for (const auto& c : cases) {
    for (const std::size_t blockSize : {std::size_t(1), std::size_t(777), kBytePairBlockSize, std::size_t(1) << 20}) {
      SCOPED_TRACE(testing::Message() << c.name << ", blocks of " << blockSize);
      const Bytes packed = EncodeBytePairs(c.data, blockSize);
      EXPECT_EQ(Contents(*DecodeBytePairsExactly(packed, std::int64_t(c.data.size()))), c.data);
      if (blockSize == kBytePairBlockSize) {
        EXPECT_LE(double(packed.size()), c.maxRatio * double(c.data.size()));
      }
    }
  }
  EXPECT_TRUE(EncodeBytePairs({}).empty());
}

}  // namespace
}  // namespace vorn::test
