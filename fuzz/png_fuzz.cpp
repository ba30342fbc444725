// Feeds arbitrary bytes to the PNG decoders and to the picture loader. Each input is decoded
// by libspng row by row and by the whole-buffer decoder (with and without palette indices, the
// whole picture and an inner window); wherever the whole-buffer decoder takes a file, its rows
// must be libspng's, byte for byte, or the target aborts. Then the loader puts the input into a
// palettized and a 32-bit surface, as programs call it. Each input goes in as it is and again
// with every chunk's checksum made right, since nearly every mutation breaks one and both
// decoders would stop at it. The sanitizers report any read or write
// outside a buffer; libFuzzer's -rss_limit_mb catches an allocation that follows a header's
// claim.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <libdeflate.h>

#include "framework/exceptions.h"
#include "framework/streams.h"
#include "surfaces/gen_surface.h"
#include "surfaces/detail/png_picture.h"
#include "surfaces/vorn_log.h"
#include "tests/surfaces/surface_blt_machine.h"

namespace {

using vorn::TPictureWindow;
using vorn::TPngDecoder;
using vorn::TPngPicture;

// The decoder's form and rows of the window, or the error it raised; nothing when the whole-
// buffer decoder declines the file. Rows stop at 4 MB, which no input of libFuzzer's sizes
// reaches but a header may claim.
std::optional<std::string> Decode(TStream& stream, const TPictureWindow& window, bool indices, TPngDecoder decoder) {
  TPngPicture picture(stream);
  if (!picture.Ok()) return picture.Error();
  std::string out;
  try {
    auto rows = picture.Rows(window, indices, decoder);
    if (!rows) return std::nullopt;
    out = std::to_string(rows->SrcBytes) + (rows->Transparency ? "t" : "o");
    for (std::int64_t k = 0; k < window.Count && out.size() < (4u << 20); ++k)
      out.append(reinterpret_cast<const char*>(rows->Next()), std::size_t(window.Pixels * rows->SrcBytes));
  } catch (const Exception& e) {
    out += e.what();
  }
  return out;
}

void CompareDecoders(TMemoryStream& stream) {
  std::int64_t width = 0, height = 0;
  {
    TPngPicture picture(stream);
    if (!picture.Ok()) return;
    width = picture.Width(), height = picture.Height();
  }
  for (const TPictureWindow window : {TPictureWindow{0, height, width}, TPictureWindow{height / 2, height / 3, width / 2}})
    for (bool indices : {false, true}) {
      const auto whole = Decode(stream, window, indices, TPngDecoder::Whole);
      if (whole && whole != Decode(stream, window, indices, TPngDecoder::RowByRow)) {
        std::fprintf(stderr, "the whole-buffer decoder's rows differ from libspng's\n");
        std::abort();
      }
    }
}

// The chunks after the signature, as far as their lengths hold, with the checksums they should have.
std::vector<std::uint8_t> WithRightChecksums(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> png(data, data + size);
  for (std::size_t at = 8; at + 12 <= size;) {
    const std::uint32_t length = std::uint32_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    if (length > size - at - 12) break;
    const std::uint32_t crc = libdeflate_crc32(0, &png[at + 4], 4 + std::size_t(length));
    for (int i = 0; i < 4; ++i) png[at + 8 + length + std::size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
    at += 12 + std::size_t(length);
  }
  return png;
}

class Machine {
 public:
  Machine() {
    for (vorn::plat::PixelLayout layout : {vorn::plat::PixelLayout::Pal8, vorn::plat::PixelLayout::ARGB8888}) {
      HRESULT hr = DD_OK;
      surfaces_.push_back(std::make_unique<TVornGenSurface>(nullptr, machine_.Offscreen(7, 5, layout, &hr), 7, 5));
    }
    vorn::Switches = TVornLogSwitches{false, false, false};
    VornSetLoadErrorOutput(false);
  }

  void Load(const std::uint8_t* data, std::size_t size) {
    // A new stream each time: its buffer ends where the input does, so the sanitizer sees a
    // read past the end (a reused one would hide it in its spare capacity).
    TMemoryStream stream;
    stream.WriteBuffer(data, std::int64_t(size));
    CompareDecoders(stream);
    for (const auto& surface : surfaces_) {
      stream.SetPosition(0);
      surface->LoadFromStream(stream);
    }
  }

 private:
  vorn::test::HeadlessMachine machine_;
  std::vector<std::unique_ptr<TVornGenSurface>> surfaces_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Machine machine;
  machine.Load(data, size);
  const std::vector<std::uint8_t> repaired = WithRightChecksums(data, size);
  machine.Load(repaired.data(), repaired.size());
  return 0;
}
