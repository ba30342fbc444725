#include "surfaces/png_picture.h"

#include <spng.h>

#include <algorithm>
#include <cstring>

#include "framework/exceptions.h"

namespace {

// Adam7: where each pass's columns start and how far apart they lie.
constexpr std::array<int, 7> kPassColumn{0, 4, 0, 2, 0, 1, 0};
constexpr std::array<int, 7> kPassStep{8, 8, 4, 4, 2, 2, 1};

[[noreturn]] void Fail(int error) { throw EReadError(std::string("PNG: ") + spng_strerror(error)); }

// R G B (A) pixels, Bytes apart, into B G R (A).
void SwapRedBlue(BYTE* p, std::int64_t pixels, int bytes) {
  for (std::int64_t i = 0; i < pixels; ++i, p += bytes) std::swap(p[0], p[2]);
}

class PngRows final : public TPictureRows {
 public:
  // Bytes per decoded pixel: 1 for indices, 3 or 4 for 8-bit R G B (A) pixels as stored, 4 for
  // pixels the decoder converts.
  PngRows(spng_ctx* ctx, LONG width, const TPictureWindow& window, int bytes, bool stored, bool interlaced)
      : ctx_(ctx), window_(window), bytes_(bytes) {
    SrcBytes = bytes_;
    row_.resize(std::size_t(width) * std::size_t(bytes_));
    const int error =
        spng_decode_image(ctx, nullptr, 0, stored ? SPNG_FMT_PNG : SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
    if (error) Fail(error);
    if (interlaced) DecodeInterlaced();
  }

  const BYTE* Next() override {
    if (!window_rows_.empty()) return window_rows_.data() + std::size_t(taken_++) * RowBytes();
    while (decoded_ < window_.First) DecodeRow();
    DecodeRow();
    if (bytes_ > 1) SwapRedBlue(row_.data(), window_.Pixels, bytes_);
    return row_.data();
  }
  bool HoldsAll() override { return !window_rows_.empty(); }

 private:
  std::size_t RowBytes() const { return std::size_t(window_.Pixels) * std::size_t(bytes_); }

  void DecodeRow() {
    const int error = spng_decode_row(ctx_, row_.data(), row_.size());
    if (error && error != SPNG_EOI) Fail(error);
    ++decoded_;
  }

  // Every pass's rows, each pixel that lands in the window kept there.
  void DecodeInterlaced() {
    window_rows_.assign(std::size_t(window_.Count) * RowBytes(), 0);
    for (;;) {
      spng_row_info info{};
      if (spng_get_row_info(ctx_, &info)) break;  // no rows left
      const int error = spng_decode_row(ctx_, row_.data(), row_.size());
      if (error && error != SPNG_EOI) Fail(error);
      const std::int64_t y = std::int64_t(info.row_num) - window_.First;
      if (y >= 0 && y < window_.Count) {
        BYTE* to = window_rows_.data() + std::size_t(y) * RowBytes();
        for (std::int64_t x = kPassColumn[std::size_t(info.pass)]; x < window_.Pixels; x += kPassStep[std::size_t(info.pass)])
          std::memcpy(to + x * bytes_, row_.data() + x * bytes_, std::size_t(bytes_));
      }
      if (error == SPNG_EOI) break;
    }
    if (bytes_ > 1)
      for (std::int64_t y = 0; y < window_.Count; ++y)
        SwapRedBlue(window_rows_.data() + std::size_t(y) * RowBytes(), window_.Pixels, bytes_);
  }

  spng_ctx* ctx_;
  TPictureWindow window_;
  int bytes_;
  std::vector<BYTE> row_;          // one decoded row, the picture's full width
  std::vector<BYTE> window_rows_;  // interlaced pictures: the window, decoded in full
  std::int64_t decoded_ = 0, taken_ = 0;
};

}  // namespace

void TPngPicture::CtxFree::operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }

bool IsPngSignature(std::span<const BYTE> Start) {
  return Start.size() >= kPngSignature.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), Start.begin());
}

TPngPicture::TPngPicture(TStream& Stream) : FCtx(spng_ctx_new(0)) {
  if (!FCtx) {
    FError = "PNG: no memory for a decoder";
    return;
  }
  // The decoder reads a memory stream where it lies, and any other stream once, whole.
  const void* bytes = nullptr;
  std::size_t size = 0;
  if (auto* memory = dynamic_cast<TMemoryStream*>(&Stream)) {
    bytes = memory->Memory();
    size = std::size_t(memory->Size());
  } else {
    Stream.SetPosition(0);
    FHeld.resize(std::size_t(std::max<std::int64_t>(Stream.Size(), 0)));
    FHeld.resize(std::size_t(std::max<std::int64_t>(Stream.Read(FHeld.data(), std::int64_t(FHeld.size())), 0)));
    bytes = FHeld.data();
    size = FHeld.size();
  }
  spng_set_image_limits(FCtx.get(), kPngMaxSide, kPngMaxSide);
  spng_set_chunk_limits(FCtx.get(), kPngMaxChunk, kPngMaxChunk);
  spng_ihdr ihdr{};
  int error = spng_set_png_buffer(FCtx.get(), bytes, size);
  if (!error) error = spng_get_ihdr(FCtx.get(), &ihdr);
  if (error) {
    FTooLarge = error == SPNG_EUSER_WIDTH || error == SPNG_EUSER_HEIGHT;
    FError = std::string("PNG: ") + spng_strerror(error);
    return;
  }
  FWidth = LONG(ihdr.width);
  FHeight = LONG(ihdr.height);
  FIndexed = ihdr.color_type == SPNG_COLOR_TYPE_INDEXED && ihdr.bit_depth == 8;
  FStoredBytes = ihdr.bit_depth != 8                                   ? 0
                 : ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR       ? 3
                 : ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ? 4
                                                                      : 0;
  FInterlaced = ihdr.interlace_method != 0;
  // Asking for the transparent colour reads the chunks before the picture data.
  spng_trns trns{};
  error = spng_get_trns(FCtx.get(), &trns);
  if (error && error != SPNG_ECHUNKAVAIL) {
    FError = std::string("PNG: ") + spng_strerror(error);
    return;
  }
  FTransparency = ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
                  ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA || error == 0;
  if (error == 0 && FStoredBytes == 3) FStoredBytes = 0;  // the transparent colour needs an alpha channel
}

TPngPicture::~TPngPicture() = default;

std::unique_ptr<TPictureRows> TPngPicture::Rows(const TPictureWindow& Window, bool Indices) {
  // 8-bit colour pixels are taken as stored, which spares the decoder a conversion.
  const bool indices = Indices && FIndexed;
  auto rows = std::make_unique<PngRows>(FCtx.get(), FWidth, Window, indices ? 1 : FStoredBytes ? FStoredBytes : 4,
                                        indices || FStoredBytes, FInterlaced);
  rows->Transparency = FTransparency && !(Indices && FIndexed);
  return rows;
}
