#include "surfaces/detail/bmp_decode.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>

#include "framework/exceptions.h"
#include "platform/pixel_buffer.h"
#include "surfaces/detail/bmp_rows.h"

namespace vorn {

namespace {

// One bit-field channel widened to 8 bits by repeating its top bits, as the drawing layer
// widens channels, so white stays white; a channel wider than 8 bits keeps its top 8.
class FieldChannel {
 public:
  FieldChannel() = default;
  explicit FieldChannel(DWORD mask) : shift_(mask ? std::countr_zero(mask) : 0) {
    bits_ = mask ? std::countr_one(mask >> shift_) : 0;
    if (bits_ > 0 && bits_ < 8) {
      const DWORD run = (1u << bits_) - 1;
      for (DWORD v = 0; v <= run; ++v) wide_[v] = vorn::plat::ExpandChannel(v, run);
    }
  }
  bool Empty() const { return bits_ == 0; }
  BYTE operator()(DWORD value) const {
    if (bits_ >= 8) return BYTE(value >> (shift_ + bits_ - 8));
    return wide_[(value >> shift_) & ((1u << bits_) - 1)];
  }

 private:
  int shift_ = 0;
  int bits_ = 0;
  std::array<BYTE, 128> wide_{};
};

// Uncompressed rows from bfOffBits on, read in blocks. 8-, 24-bit and plain 16- and 32-bit rows
// go to the converter as stored; indices of fewer bits are spread to one byte each, and
// bit-field pixels become B G R A.
class StoredRows final : public TPictureRows {
 public:
  StoredRows(TStream& stream, const TBmpHeader& h, const TBmpColorTable& table, const TPictureWindow& w)
      : bits_(h.Info.biBitCount), pixels_(w.Pixels) {
    Table = table;
    const std::int64_t rowSize = BmpRowSize(h.Info.biWidth, bits_);
    const std::int64_t start = StartOf(h.File.bfOffBits, w.First, rowSize);
    if (stream.Position() != start) stream.SetPosition(start);  // seeking a file costs a system call
    reader_.emplace(stream, rowSize, (w.Pixels * bits_ + 7) / 8, w.Count);
    SrcBytes = bits_ <= 8 ? 1 : bits_ / 8;
    if (h.BitFields()) SetMasks(h.Masks);
    if (bits_ < 8 || fields_) row_.resize(std::size_t(std::max<std::int64_t>(w.Pixels, 0)) * 4);
  }

  const BYTE* Next() override {
    const BYTE* stored = reader_->Next();
    if (bits_ < 8) return Spread(stored);
    if (fields_) return Fields(stored);
    return stored;
  }
  bool HoldsAll() override { return reader_->HoldsAll(); }

 private:
  // The first row's offset; one beyond any stream when the window starts past what a stream
  // can hold, so the first read fails.
  static std::int64_t StartOf(DWORD offBits, std::int64_t first, std::int64_t rowSize) {
    constexpr std::int64_t kFar = std::numeric_limits<std::int64_t>::max() / 2;
    if (rowSize > 0 && first > (kFar - std::int64_t(offBits)) / rowSize) throw EReadError("rows beyond any file");
    return std::int64_t(offBits) + first * rowSize;
  }

  void SetMasks(const std::array<DWORD, 4>& masks) {
    // 32-bit B G R A bytes are what the converter reads anyway.
    if (bits_ == 32 && masks == std::array<DWORD, 4>{0xFF0000, 0xFF00, 0xFF, 0xFF000000}) {
      Transparency = true;
      return;
    }
    fields_ = true;
    SrcBytes = 4;
    for (std::size_t i = 0; i < 4; ++i) channels_[i] = FieldChannel(masks[i]);
    Transparency = !channels_[3].Empty();
  }

  const BYTE* Spread(const BYTE* stored) {
    const int perByte = 8 / bits_;
    const unsigned mask = (1u << bits_) - 1;
    for (std::int64_t i = 0; i < pixels_; ++i)
      row_[std::size_t(i)] = BYTE((stored[i / perByte] >> (8 - bits_ * (1 + i % perByte))) & mask);
    return row_.data();
  }

  const BYTE* Fields(const BYTE* stored) {
    const int bytes = bits_ / 8;
    BYTE* out = row_.data();
    for (std::int64_t i = 0; i < pixels_; ++i, stored += bytes, out += 4) {
      DWORD v = 0;
      std::memcpy(&v, stored, std::size_t(bytes));  // little-endian
      out[0] = channels_[2](v);
      out[1] = channels_[1](v);
      out[2] = channels_[0](v);
      out[3] = channels_[3].Empty() ? 255 : channels_[3](v);
    }
    return row_.data();
  }

  int bits_;
  std::int64_t pixels_;
  bool fields_ = false;
  std::array<FieldChannel, 4> channels_;  // red, green, blue, alpha
  std::optional<TBmpRowReader> reader_;
  std::vector<BYTE> row_;
};

// Bytes of a stream one at a time, read in blocks.
class ByteReader {
 public:
  explicit ByteReader(TStream& stream) : stream_(stream), block_(64 * 1024) {}
  // The next byte, or -1 at the end of the stream.
  int Get() {
    if (at_ == held_) {
      held_ = ended_ ? 0 : std::size_t(std::max<std::int64_t>(stream_.Read(block_.data(), std::int64_t(block_.size())), 0));
      at_ = 0;
      if (held_ == 0) {
        ended_ = true;
        return -1;
      }
    }
    return block_[at_++];
  }

 private:
  TStream& stream_;
  std::vector<BYTE> block_;
  std::size_t at_ = 0, held_ = 0;
  bool ended_ = false;
};

// Run-length encoded rows (8 or 4 bits), decoded into the window before the first is handed
// out. Pixels the runs skip (the end-of-line, delta and end-of-picture marks) are index 0.
// Decoding stops once no later run can reach the window; a stream that ends before its
// end-of-picture mark yields the rows finished so far.
class RleRows final : public TPictureRows {
 public:
  RleRows(TStream& stream, const TBmpHeader& h, const TBmpColorTable& table, const TPictureWindow& w)
      : window_(w), pixels_(std::size_t(std::max<std::int64_t>(w.Pixels, 0))) {
    Table = table;
    SrcBytes = 1;
    if (w.Count > 0 && pixels_ > 0) rows_.assign(std::size_t(w.Count) * pixels_, 0);
    if (stream.Position() != std::int64_t(h.File.bfOffBits)) stream.SetPosition(h.File.bfOffBits);
    Decode(stream, h.Info.biCompression == kBiRle4);
  }

  const BYTE* Next() override {
    if (index_ >= complete_) throw EReadError("the run-length data ends before this row");
    return rows_.data() + std::size_t(index_++) * pixels_;
  }
  bool HoldsAll() override { return complete_ == window_.Count; }

 private:
  void Decode(TStream& stream, bool four) {
    ByteReader in(stream);
    const std::int64_t end = window_.First + window_.Count;
    std::int64_t x = 0, y = 0;
    while (y < end) {
      const int count = in.Get(), value = in.Get();
      if (value < 0) return Ended(y);
      if (count > 0) {
        Run(x, y, count, [&](int k) { return four ? (k % 2 ? value & 15 : value >> 4) : value; });
        x += count;
      } else if (value == 0) {  // end of line
        x = 0;
        ++y;
      } else if (value == 1) {  // end of picture
        break;
      } else if (value == 2) {  // delta: move right and up
        const int dx = in.Get(), dy = in.Get();
        if (dy < 0) return Ended(y);
        x += dx;
        y += dy;
      } else {  // `value` pixels stored as they are, padded to a whole word
        int byte = 0;
        bool cut = false;
        Run(x, y, value, [&](int k) {
          if (!four || k % 2 == 0) byte = in.Get();
          cut = cut || byte < 0;
          return four ? (k % 2 ? byte & 15 : byte >> 4) : byte;
        });
        x += value;
        const int stored = four ? (value + 1) / 2 : value;
        if (stored % 2 && in.Get() < 0) cut = true;
        if (cut) return Ended(y);
      }
    }
    complete_ = window_.Count;
  }

  // Calls pixel(k) for every one of n pixels from (x, y) on, storing those inside the window.
  template <class Pixel>
  void Run(std::int64_t x, std::int64_t y, int n, Pixel&& pixel) {
    const bool inRows = y >= window_.First && y < window_.First + window_.Count;
    BYTE* row = inRows && !rows_.empty() ? rows_.data() + std::size_t(y - window_.First) * pixels_ : nullptr;
    for (int k = 0; k < n; ++k) {
      const int v = pixel(k);
      if (row && x + k < std::int64_t(pixels_)) row[std::size_t(x + k)] = BYTE(v);
    }
  }

  void Ended(std::int64_t y) { complete_ = std::clamp<std::int64_t>(y - window_.First, 0, window_.Count); }

  TPictureWindow window_;
  std::size_t pixels_;
  std::vector<BYTE> rows_;
  std::int64_t complete_ = 0, index_ = 0;
};

}  // namespace

std::unique_ptr<TPictureRows> MakeBmpRows(TStream& Stream, const TBmpHeader& Header, const TBmpColorTable& Table,
                                          const TPictureWindow& Window) {
  const DWORD compression = Header.Info.biCompression;
  if (compression == kBiRle8 || compression == kBiRle4) return std::make_unique<RleRows>(Stream, Header, Table, Window);
  return std::make_unique<StoredRows>(Stream, Header, Table, Window);
}

}  // namespace vorn
