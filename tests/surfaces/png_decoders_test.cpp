// The two PNG decoders against each other: every picture the whole-buffer decoder takes must give
// the rows libspng gives row by row, byte for byte, and every file it declines must load (or
// fail) exactly as libspng alone makes it. The pictures are the loader's fixtures and PNG files
// made here (every filter, odd widths, each 8-bit colour type, transparent colours, palettes
// with indices beyond them, picture data over several chunks), each with stored deflate blocks,
// which keep the row bytes as chosen (the fixtures carry compressed ones).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <libdeflate.h>

#include "framework/exceptions.h"
#include "surfaces/detail/png_picture.h"
#include "surfaces/detail/png_unfilter.h"

namespace {

using vorn::TPictureWindow;
using vorn::TPngDecoder;
using vorn::TPngPicture;

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

void Chunk(Bytes& png, const char* type, const Bytes& body) {
  Put32(png, std::uint32_t(body.size()));
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), body.begin(), body.end());
  Put32(png, libdeflate_crc32(0, png.data() + start, png.size() - start));
}

// A zlib stream of stored blocks, with its checksum.
Bytes Zlib(const Bytes& raw) {
  Bytes z{0x78, 0x01};
  std::size_t at = 0;
  do {
    const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
    z.push_back(at + n == raw.size() ? 1 : 0);
    for (std::size_t v : {n, n ^ 0xFFFF}) z.push_back(std::uint8_t(v)), z.push_back(std::uint8_t(v >> 8));
    z.insert(z.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
    at += n;
  } while (at < raw.size());
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) a = (a + byte) % 65521, b = (b + a) % 65521;
  Put32(z, b << 16 | a);
  return z;
}

// The rows filtered as an encoder would, row y with filter (y + first) % 5.
Bytes Filtered(const Bytes& rows, std::size_t rowBytes, std::size_t pixel, int first) {
  Bytes out;
  const auto paeth = [](int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
  };
  for (std::size_t y = 0; y * rowBytes < rows.size(); ++y) {
    const int filter = int((y + std::size_t(first)) % 5);
    out.push_back(std::uint8_t(filter));
    for (std::size_t i = 0; i < rowBytes; ++i) {
      const int a = i >= pixel ? rows[y * rowBytes + i - pixel] : 0, b = y ? rows[(y - 1) * rowBytes + i] : 0;
      const int c = y && i >= pixel ? rows[(y - 1) * rowBytes + i - pixel] : 0;
      const int predictor = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? paeth(a, b, c) : 0;
      out.push_back(std::uint8_t(rows[y * rowBytes + i] - predictor));
    }
  }
  return out;
}

struct Made {
  std::uint32_t Width, Height;
  std::uint8_t ColorType;
  Bytes Before;  // the chunks between the header and the picture data
  std::size_t Parts = 1;  // IDAT chunks the zlib stream is cut into
};

Bytes Png(const Made& m, const Bytes& zlib) {
  Bytes png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes ihdr;
  Put32(ihdr, m.Width), Put32(ihdr, m.Height);
  ihdr.insert(ihdr.end(), {8, m.ColorType, 0, 0, 0});
  Chunk(png, "IHDR", ihdr);
  png.insert(png.end(), m.Before.begin(), m.Before.end());
  const std::size_t part = zlib.size() / m.Parts + 1;
  for (std::size_t at = 0; at < zlib.size(); at += part)
    Chunk(png, "IDAT", Bytes(zlib.begin() + std::ptrdiff_t(at), zlib.begin() + std::ptrdiff_t(std::min(zlib.size(), at + part))));
  Chunk(png, "IEND", {});
  return png;
}

std::size_t Channels(std::uint8_t colorType) {
  return colorType == 6 ? 4 : colorType == 2 ? 3 : colorType == 4 ? 2 : 1;
}

// Stored rows of samples drawn mostly from a few values (so transparent colours occur), some
// at random.
Bytes Samples(std::size_t n, std::mt19937& random) {
  constexpr std::uint8_t kCommon[] = {0, 5, 7, 255};
  Bytes out(n);
  for (auto& v : out) v = random() % 3 ? kCommon[random() % 4] : std::uint8_t(random());
  return out;
}

// What a decoder makes of the window: its form and rows, or the error it raises; nothing when
// the whole-buffer decoder declines the file.
std::optional<std::string> Decode(const Bytes& png, const TPictureWindow& window, bool indices, TPngDecoder decoder) {
  TMemoryStream stream;
  stream.WriteBuffer(png.data(), std::int64_t(png.size()));
  TPngPicture picture(stream);
  if (!picture.Ok()) return "refused: " + picture.Error();
  std::string out;
  try {
    auto rows = picture.Rows(window, indices, decoder);
    if (!rows) return std::nullopt;
    out = std::to_string(rows->SrcBytes) + (rows->Transparency ? " transparent\n" : " opaque\n");
    for (std::int64_t k = 0; k < window.Count; ++k) {
      const std::uint8_t* row = rows->Next();
      out.append(reinterpret_cast<const char*>(row), std::size_t(window.Pixels * rows->SrcBytes));
    }
  } catch (const Exception& e) {
    out += std::string("error: ") + e.what();
  }
  return out;
}

// Both decoders over the whole picture and over an inner window, with and without indices.
void ExpectSameRows(const Bytes& png, std::uint32_t width, std::uint32_t height, bool wholeTakes, const std::string& name) {
  std::vector<TPictureWindow> windows{{0, height, width}};
  if (height > 2 && width > 1) windows.push_back({height / 3, height - height / 3 - 1, width - 1});
  for (const TPictureWindow& window : windows)
    for (bool indices : {false, true}) {
      SCOPED_TRACE(name + (indices ? ", indices" : "") + ", window from row " + std::to_string(window.First));
      const auto rowByRow = Decode(png, window, indices, TPngDecoder::RowByRow);
      const auto whole = Decode(png, window, indices, TPngDecoder::Whole);
      ASSERT_EQ(whole.has_value(), wholeTakes);
      EXPECT_TRUE(rowByRow == (whole ? whole : Decode(png, window, indices, TPngDecoder::Fastest)));
    }
}

TEST(PngDecoders, VectorUnfilteringMatchesThePlainLoops) {
  std::mt19937 random(7);
  for (std::size_t pixel : {1, 2, 3, 4, 6, 8})
    for (std::size_t pixels : {1, 2, 5, 37})
      for (std::uint8_t filter = 0; filter < vorn::png::kFilterCount; ++filter) {
        const std::size_t bytes = pixel * pixels;
        const Bytes above = Samples(bytes, random), row = Samples(bytes, random);
        Bytes vector = row, plain = row;
        vorn::png::UnfilterRow(filter, vector.data(), above.data(), bytes, pixel);
        vorn::png::UnfilterRowGeneric(filter, plain.data(), above.data(), bytes, pixel);
        EXPECT_EQ(vector, plain) << "filter " << int(filter) << ", " << pixel << "-byte pixels, " << pixels;
      }
}

TEST(PngDecoders, EveryFixtureDecodesAlikeOrGoesRowByRow) {
  int taken = 0;
  for (const auto& entry : fs::directory_iterator(VORN_PICTURES_DIR)) {
    if (entry.path().extension() != ".png") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const Bytes png{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(png.size(), 29u);
    const auto be = [&](std::size_t at) { return std::uint32_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]; };
    const bool common = png[24] == 8 && png[28] == 0;  // 8 bits, not interlaced
    taken += common;
    ExpectSameRows(png, be(16), be(20), common, entry.path().filename().string());
  }
  EXPECT_GE(taken, 6);  // grey, grey + alpha, R G B, R G B A, palette, transparent colours
}

TEST(PngDecoders, MadePicturesDecodeAlike) {
  std::mt19937 random(11);
  Bytes palette, paletteAlpha, greyKey, greyKeyHigh, rgbKey;
  for (int i = 0; i < 200 * 3; ++i) palette.push_back(std::uint8_t(random()));
  for (int i = 0; i < 50; ++i) paletteAlpha.push_back(std::uint8_t(random()));
  Put32(greyKey, 5), greyKey.erase(greyKey.begin(), greyKey.begin() + 2);
  Put32(greyKeyHigh, 256 + 5), greyKeyHigh.erase(greyKeyHigh.begin(), greyKeyHigh.begin() + 2);
  for (int i = 0; i < 3; ++i) rgbKey.insert(rgbKey.end(), {0, 5});
  Bytes rgbKeyHigh = rgbKey;
  rgbKeyHigh[0] = 0x29, rgbKeyHigh[1] = 0;  // red 0x2900: beyond 8 bits
  const auto chunks = [](std::initializer_list<std::pair<const char*, Bytes>> list) {
    Bytes out;
    for (const auto& [type, body] : list) Chunk(out, type, body);
    return out;
  };
  const std::vector<std::pair<std::string, Made>> kinds{
      {"grey", {0, 0, 0, {}}},
      {"grey, level 5 transparent", {0, 0, 0, chunks({{"tRNS", greyKey}})}},
      {"grey, level 261 transparent", {0, 0, 0, chunks({{"tRNS", greyKeyHigh}})}},
      {"grey and alpha", {0, 0, 4, {}}},
      {"R G B", {0, 0, 2, {}, 3}},
      {"R G B, 5 5 5 transparent", {0, 0, 2, chunks({{"tRNS", rgbKey}})}},
      {"R G B, 0x2900 5 5 transparent", {0, 0, 2, chunks({{"tRNS", rgbKeyHigh}})}},
      {"R G B A", {0, 0, 6, {}, 4}},
      {"palette of 200, indices beyond it", {0, 0, 3, chunks({{"PLTE", palette}})}},
      {"palette with alpha for 50", {0, 0, 3, chunks({{"PLTE", palette}, {"tRNS", paletteAlpha}}), 2}},
  };
  for (const auto& [name, kind] : kinds)
    for (std::uint32_t width : {1u, 2u, 7u, 33u}) {
      Made made = kind;
      made.Width = width, made.Height = 11;  // each filter on two rows or more
      const std::size_t rowBytes = width * Channels(made.ColorType);
      const Bytes rows = Samples(rowBytes * made.Height, random);
      for (int first = 0; first < 5; first += 2)
        ExpectSameRows(Png(made, Zlib(Filtered(rows, rowBytes, Channels(made.ColorType), first))), width, made.Height,
                       true, name + ", " + std::to_string(width) + " wide");
    }
}

// Picture data that is damaged, cut short, holds more or less than the rows, or is not what
// a PNG file holds: the whole-buffer decoder leaves each to libspng.
TEST(PngDecoders, UnsoundPictureDataGoesRowByRow) {
  std::mt19937 random(13);
  const Made made{9, 6, 2, {}, 2};
  const Bytes rows = Samples(27 * 6, random);
  const Bytes raw = Filtered(rows, 27, 3, 0), zlib = Zlib(raw);
  Bytes badFilter = raw;
  badFilter[28] = 5;
  Bytes moreRows = raw;
  moreRows.insert(moreRows.end(), 28, 0);
  Bytes badCrc = Png(made, zlib);
  badCrc[8 + 25 + 12] ^= 1;  // a byte of the first IDAT's data
  Bytes text;
  Chunk(text, "tEXt", {'a', 0, 'b'});
  Bytes apart = Png({9, 6, 2, {}, 1}, Bytes(zlib.begin(), zlib.begin() + 40));
  apart.resize(apart.size() - 12);  // IEND off
  apart.insert(apart.end(), text.begin(), text.end());
  Chunk(apart, "IDAT", Bytes(zlib.begin() + 40, zlib.end()));
  Chunk(apart, "IEND", {});

  const std::vector<std::pair<std::string, Bytes>> cases{
      {"a wrong IDAT checksum", badCrc},
      {"the stream cut short", Png(made, Bytes(zlib.begin(), zlib.end() - 9))},
      {"no stream checksum", Png(made, Bytes(zlib.begin(), zlib.end() - 4))},
      {"a wrong stream checksum", [&] { Bytes z = zlib; z.back() ^= 1; return Png(made, z); }()},
      {"an unknown filter", Png(made, Zlib(badFilter))},
      {"a row more than the picture", Png(made, Zlib(moreRows))},
      {"a row less", Png({9, 7, 2, {}, 2}, zlib)},
      {"the data in two runs of IDAT chunks", apart},
  };
  for (const auto& [name, png] : cases) ExpectSameRows(png, made.Width, made.Height, false, name);
}

}  // namespace
