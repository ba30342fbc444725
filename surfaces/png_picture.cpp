/*
 * Turns a PNG into rows of palette indices or B G R (A) pixels, cut to a window of the picture.
 * The TPngPicture constructor takes in the bytes, reads the header and leaves any failure in
 * FError; Rows then tries the whole-buffer decoder (InflatedRows) and falls back on libspng, row
 * by row (PngRows), as the wanted decoder allows. Either way the caller pulls the window's rows,
 * top first, through Next, and a failure while decoding is thrown as EReadError. PngRows works on
 * the picture's own decoder context, so the picture must outlive its rows.
 */
#include "surfaces/detail/png_picture.h"

#include <spng.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "framework/exceptions.h"
#include "surfaces/detail/png_whole.h"

namespace vorn {

namespace {

// Adam7: where each pass's columns start and how far apart they lie.
constexpr std::array<int, 7> kPassColumn{0, 4, 0, 2, 0, 1, 0};
// Together with kPassColumn: pass index 3 starts at column 2 and steps by 4, so it fills columns
// 2, 6, 10 and so on.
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
    // Full picture width even when the window is narrower, because libspng writes whole rows.
    row_.resize(std::size_t(width) * std::size_t(bytes_));
    // With no buffer and the progressive flag this only prepares the decoder; the pixels come from
    // spng_decode_row.
    const int error =
        spng_decode_image(ctx, nullptr, 0, stored ? SPNG_FMT_PNG : SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
    if (error) Fail(error);
    // No final row is sure to be complete before the last pass, so an interlaced picture is
    // decoded here, and the constructor can throw for damaged picture data.
    if (interlaced) DecodeInterlaced();
  }

  // Gives the window's next row; ask at most window_.Count times. The row may be changed by the
  // next call, since row_ is reused.
  const BYTE* Next() override {
    if (!window_rows_.empty()) return window_rows_.data() + std::size_t(taken_++) * RowBytes();
    while (decoded_ < window_.First) DecodeRow();
    // Rows above the window cannot be skipped in compressed data, only decoded and dropped: with
    // First = 10 the first call decodes rows 0 to 9, then row 10, which it returns.
    DecodeRow();
    if (bytes_ > 1) SwapRedBlue(row_.data(), window_.Pixels, bytes_);
    return row_.data();
  }
  bool HoldsAll() override { return !window_rows_.empty(); }

 private:
  std::size_t RowBytes() const { return std::size_t(window_.Pixels) * std::size_t(bytes_); }

  void DecodeRow() {
    const int error = spng_decode_row(ctx_, row_.data(), row_.size());
    // libspng reports SPNG_EOI together with the last row, whose pixels are good, so it is no
    // failure.
    if (error && error != SPNG_EOI) Fail(error);
    ++decoded_;
  }

  // Every pass's rows, each pixel that lands in the window kept there.
  void DecodeInterlaced() {
    window_rows_.assign(std::size_t(window_.Count) * RowBytes(), 0);
    for (;;) {
      spng_row_info info{};
      // Asked before decoding, as it describes the row that comes next: its pass and its row in
      // the full picture.
      if (spng_get_row_info(ctx_, &info)) break;  // no rows left
      const int error = spng_decode_row(ctx_, row_.data(), row_.size());
      if (error && error != SPNG_EOI) Fail(error);
      const std::int64_t y = std::int64_t(info.row_num) - window_.First;
      if (y >= 0 && y < window_.Count) {
        BYTE* to = window_rows_.data() + std::size_t(y) * RowBytes();
        // libspng puts a pass's pixels at their final columns in row_. The columns between them do
        // not belong to this pass, so copying the row whole would overwrite pixels kept from
        // earlier passes.
        for (std::int64_t x = kPassColumn[std::size_t(info.pass)]; x < window_.Pixels; x += kPassStep[std::size_t(info.pass)])
          std::memcpy(to + x * bytes_, row_.data() + x * bytes_, std::size_t(bytes_));
      }
      if (error == SPNG_EOI) break;
    }
    // Swapped once after the last pass: a row gathers pixels from several passes, and swapping
    // after each would turn the earlier ones back.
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

// The whole-buffer decoder's stored rows in the forms PngRows hands out, pixel for pixel the
// same: grey replicated, the palette looked up (an index beyond it black), a transparent colour
// as alpha 0, everything else opaque.
class InflatedRows final : public TPictureRows {
 public:
  enum class Form { Indices, Bgr, Bgra, Grey, GreyAlpha, Palette, KeyedRgb };
  using Palette = std::array<std::array<BYTE, 4>, 256>;  // B G R A of each index

  using Key = std::array<std::uint16_t, 3>;  // the transparent grey level or colour

  InflatedRows(vorn::png::TPngWholeImage image, const TPictureWindow& window, Form form, const Palette& palette,
               std::optional<Key> key)
      : image_(std::move(image)), window_(window), form_(form), palette_(palette), key_(key) {
    SrcBytes = form == Form::Indices ? 1 : form == Form::Bgr ? 3 : 4;
    // Indices need no buffer, as Next hands out the decoder's row itself.
    if (form != Form::Indices) row_.resize(std::size_t(window.Pixels) * std::size_t(SrcBytes));
  }

  const BYTE* Next() override {
    // Drops the rows above the window on the first call; later taken_ is already past First and
    // the loop does nothing.
    for (; taken_ < window_.First; ++taken_) image_.Next();
    const BYTE* in = image_.Next();
    ++taken_;
    if (!in) throw EReadError("PNG: no row left");
    BYTE* out = row_.data();
    const std::int64_t n = window_.Pixels;
    switch (form_) {
      case Form::Indices: return in;
      case Form::Bgr:
        for (std::int64_t i = 0; i < n; ++i, in += 3, out += 3) out[0] = in[2], out[1] = in[1], out[2] = in[0];
        break;
      case Form::Bgra:
        for (std::int64_t i = 0; i < n; ++i, in += 4, out += 4)
          out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = in[3];
        break;
      case Form::Grey:
        for (std::int64_t i = 0; i < n; ++i, out += 4)
          out[0] = out[1] = out[2] = in[i], out[3] = key_ && in[i] == (*key_)[0] ? 0 : 0xFF;
        break;
      case Form::GreyAlpha:
        for (std::int64_t i = 0; i < n; ++i, in += 2, out += 4) out[0] = out[1] = out[2] = in[0], out[3] = in[1];
        break;
      case Form::Palette:
        for (std::int64_t i = 0; i < n; ++i, out += 4) std::memcpy(out, palette_[in[i]].data(), 4);
        break;
      case Form::KeyedRgb:
        for (std::int64_t i = 0; i < n; ++i, in += 3, out += 4) {
          out[0] = in[2], out[1] = in[1], out[2] = in[0];
          // All three components must match; one that differs leaves the pixel opaque. key_ is
          // read untested, which holds because WholeRows picks this form only when it also fills
          // the key.
          out[3] = in[0] == (*key_)[0] && in[1] == (*key_)[1] && in[2] == (*key_)[2] ? 0 : 0xFF;
        }
        break;
    }
    return row_.data();
  }
  bool HoldsAll() override { return true; }


 private:
  vorn::png::TPngWholeImage image_;
  TPictureWindow window_;
  Form form_;
  Palette palette_;
  std::optional<Key> key_;  // always there for KeyedRgb
  std::vector<BYTE> row_;
  std::int64_t taken_ = 0;
};

}  // namespace

void TPngPicture::CtxFree::operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }

bool IsPngSignature(std::span<const BYTE> Start) {
  return Start.size() >= kPngSignature.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), Start.begin());
}

// Does not throw for a bad PNG: check FError before using the picture. A memory stream's bytes are
// borrowed, not copied, so that stream must stay alive and unchanged while rows are decoded.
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
    // Cut to what was really read: if Size says 1000 and Read gives 600, the decoder sees 600
    // bytes. FHeld must keep its size from here on, since the decoder and FFile point into it.
    FHeld.resize(std::size_t(std::max<std::int64_t>(Stream.Read(FHeld.data(), std::int64_t(FHeld.size())), 0)));
    bytes = FHeld.data();
    size = FHeld.size();
  }
  FFile = {static_cast<const BYTE*>(bytes), size};
  // The limits must be in place before spng_get_ihdr, which checks the header's sizes against
  // them.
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
  // Indices of 1, 2 or 4 bits do not count: those pictures are handed out as converted colours.
  FIndexed = ihdr.color_type == SPNG_COLOR_TYPE_INDEXED && ihdr.bit_depth == 8;
  FColorType = ihdr.color_type;
  FBitDepth = ihdr.bit_depth;
  // Zero means the decoder has to convert to 4 bytes a pixel, as for grey, palettes or 16-bit
  // colour.
  FStoredBytes = ihdr.bit_depth != 8                                   ? 0
                 : ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR       ? 3
                 : ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ? 4
                                                                      : 0;
  FInterlaced = ihdr.interlace_method != 0;
  // Asking for the transparent colour reads the chunks before the picture data.
  spng_trns trns{};
  // SPNG_ECHUNKAVAIL only says that the picture has no transparency chunk; other errors mean
  // damaged data.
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

std::unique_ptr<TPictureRows> TPngPicture::WholeRows(const TPictureWindow& Window, bool Indices) {
  using Form = InflatedRows::Form;
  // Null here, or when Decode gives nothing, lets Rows fall back on libspng.
  if (FInterlaced || FBitDepth != 8) return nullptr;
  // A palette is left out because its transparency is an alpha per entry, which goes into the
  // palette table below.
  const bool keyed = FTransparency && (FColorType == SPNG_COLOR_TYPE_GRAYSCALE || FColorType == SPNG_COLOR_TYPE_TRUECOLOR);
  const Form form = FColorType == SPNG_COLOR_TYPE_INDEXED      ? (Indices ? Form::Indices : Form::Palette)
                    : FColorType == SPNG_COLOR_TYPE_TRUECOLOR  ? (keyed ? Form::KeyedRgb : Form::Bgr)
                    : FColorType == SPNG_COLOR_TYPE_GRAYSCALE  ? Form::Grey
                    : FColorType == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ? Form::GreyAlpha
                                                                    : Form::Bgra;
  const std::size_t channels = FColorType == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ? 4
                               : FColorType == SPNG_COLOR_TYPE_TRUECOLOR     ? 3
                               : FColorType == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ? 2
                                                                               : 1;
  auto image = vorn::png::TPngWholeImage::Decode(FFile, std::uint32_t(FWidth), std::uint32_t(FHeight), channels);
  if (!image) return nullptr;
  spng_trns trns{};
  const bool hasTrns = spng_get_trns(FCtx.get(), &trns) == 0;
  // A level beyond 8 bits matches no grey pixel, as libspng reads it; of a colour libspng
  // compares the low 8 bits.
  std::optional<InflatedRows::Key> key;
  if (keyed)
    key = FColorType == SPNG_COLOR_TYPE_GRAYSCALE ? InflatedRows::Key{trns.gray, 0, 0}
                                                  : InflatedRows::Key{BYTE(trns.red), BYTE(trns.green), BYTE(trns.blue)};
  InflatedRows::Palette palette;
  palette.fill({0, 0, 0, 0xFF});
  spng_plte plte{};
  // The alpha list may be shorter than the palette: with 3 alphas for 10 colours, entries 3 to 9
  // become opaque.
  if (form == Form::Palette && spng_get_plte(FCtx.get(), &plte) == 0)
    for (std::uint32_t i = 0; i < plte.n_entries && i < 256; ++i)
      palette[i] = {plte.entries[i].blue, plte.entries[i].green, plte.entries[i].red,
                    BYTE(hasTrns && i < trns.n_type3_entries ? trns.type3_alpha[i] : 0xFF)};
  return std::make_unique<InflatedRows>(std::move(*image), Window, form, palette, key);
}

// Gives null only when Decoder is Whole and that decoder cannot take the picture. Indices is a
// wish: unless the picture has 8-bit indices, colour rows come back, so the caller should go by
// SrcBytes.
std::unique_ptr<TPictureRows> TPngPicture::Rows(const TPictureWindow& Window, bool Indices, TPngDecoder Decoder) {
  const bool indices = Indices && FIndexed;
  auto rows = Decoder == TPngDecoder::RowByRow ? nullptr : WholeRows(Window, indices);
  if (!rows && Decoder != TPngDecoder::Whole) rows = RowByRowRows(Window, indices);
  // Index rows carry no alpha, so they never report transparency, even if the palette has some.
  if (rows) rows->Transparency = FTransparency && !indices;
  return rows;
}

std::unique_ptr<TPictureRows> TPngPicture::RowByRowRows(const TPictureWindow& Window, bool Indices) {
  // 8-bit colour pixels are taken as stored, which spares the decoder a conversion.
  return std::make_unique<PngRows>(FCtx.get(), FWidth, Window, Indices ? 1 : FStoredBytes ? FStoredBytes : 4,
                                   Indices || FStoredBytes, FInterlaced);
}

}  // namespace vorn
