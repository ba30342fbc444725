// The scanline steps every fast routine shares: intersect the clip with the destination,
// return early when nothing is left, walk the destination rows (and, for stretched or mirrored
// blits, a table of source columns built once per chunk of columns). Row kernels see no
// geometry, only pointers and counts.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/blit/detail/blit.h"
#include "platform/blit/detail/pixel_io.h"

namespace vorn::plat::blit_detail {

// Source indices of the nearest-neighbour mapping for consecutive mapped destination indices,
// by exact integer steps: index = ((2i + 1) * srcLen) / (2 * dstLen), kept as quotient and
// remainder so no division runs per pixel.
class SourceWalk {
 public:
  SourceWalk(LONG firstIndex, LONG srcLen, LONG dstLen) : den_(2 * std::int64_t(dstLen)) {
    if (srcLen == dstLen) {
      // Unscaled, the common case: skip the divisions, which cost more than a small blit's rows.
      index_ = firstIndex;
      rem_ = srcLen;
      stepQuot_ = 1;
      stepRem_ = 0;
      return;
    }
    const std::int64_t n = (2 * std::int64_t(firstIndex) + 1) * srcLen;
    index_ = n / den_;
    rem_ = n % den_;
    stepQuot_ = 2 * std::int64_t(srcLen) / den_;
    stepRem_ = 2 * std::int64_t(srcLen) % den_;
  }
  LONG Index() const { return LONG(index_); }
  void Next() {
    index_ += stepQuot_;
    rem_ += stepRem_;
    if (rem_ >= den_) {
      rem_ -= den_;
      ++index_;
    }
  }

 private:
  std::int64_t den_;
  std::int64_t index_, rem_, stepQuot_, stepRem_;
};

inline RECT ClipToDestination(const BlitParams& p) { return p.clip.Intersected(p.dst); }

// The key as the kernels test it, masked to the source layout. Only meaningful when KeyActive.
inline KeyRange MakeKey(const BlitParams& p, PixelLayout srcLayout) { return MaskedKey(p.keyLow, p.keyHigh, srcLayout); }

inline bool KeyActive(const BlitParams& p, PixelLayout srcLayout) {
  return p.keySrc && KeysAny(p.keyLow, p.keyHigh, srcLayout);
}

// Whether columns need the source-column table (stretched or mirrored) rather than a straight run.
inline bool ColumnsMapped(const BlitParams& p) {
  return p.mirrorLeftRight || p.src.Width() != p.dst.Width();
}

// Whether destination columns 2m and 2m+1 take the same source column (an exact, unmirrored
// 2x enlargement: ((2i+1) * w) / (4w) is i / 2), so vector kernels can duplicate pixels.
inline bool ColumnsDoubled(const BlitParams& p) {
  return !p.mirrorLeftRight && p.dst.Width() == 2 * std::int64_t(p.src.Width());
}

// The destination rows of a blit, in writing order, each with its source row: Dst() points at
// pixel c.Left of the destination row, Src() at the start of the source row. Mirrored rows are
// written bottom-up so the source walk always runs forwards. Routines loop over these
// themselves (no callbacks), so their row kernels inline into the loop and stay compiled for
// the routine's instruction set.
class Rows {
 public:
  Rows(const PixelBuffer& dst, const PixelBuffer& src, const BlitParams& p, const RECT& c)
      : src_(src),
        srcTop_(p.src.Top),
        walk_(p.mirrorUpDown ? p.dst.Bottom - c.Bottom : c.Top - p.dst.Top, p.src.Height(), p.dst.Height()),
        dst_(dst.Row(p.mirrorUpDown ? c.Bottom - 1 : c.Top) + std::ptrdiff_t(c.Left) * dst.BytesPerPixel()),
        dstStep_(p.mirrorUpDown ? -std::ptrdiff_t(dst.pitch) : std::ptrdiff_t(dst.pitch)),
        left_(c.Height()) {}

  bool More() const { return left_ > 0; }
  BYTE* Dst() const { return dst_; }
  const BYTE* Src() const { return src_.Row(srcTop_ + walk_.Index()); }
  void Next() {
    dst_ += dstStep_;
    walk_.Next();
    --left_;
  }

 private:
  const PixelBuffer& src_;
  LONG srcTop_;
  SourceWalk walk_;
  BYTE* dst_;
  std::ptrdiff_t dstStep_;
  LONG left_;
};

// The rows of a StraightBlock, with the interface of Rows: Src() points at the block's pixel.
class BlockRows {
 public:
  explicit BlockRows(const StraightBlock& b) : dst_(b.dst), src_(b.src), b_(b), left_(b.height) {}
  bool More() const { return left_ > 0; }
  BYTE* Dst() const { return dst_; }
  const BYTE* Src() const { return src_; }
  void Next() {
    dst_ += b_.dstPitch;
    src_ += b_.srcPitch;
    --left_;
  }

 private:
  BYTE* dst_;
  const BYTE* src_;
  const StraightBlock& b_;
  LONG left_;
};

// The written part of the destination, or nothing to do.
inline bool Written(const BlitParams& p, RECT& c) {
  c = ClipToDestination(p);
  return !c.IsEmpty() && !p.src.IsEmpty();
}

// Straight columns: byte offset, in a source row, of the pixel of the first written column.
inline std::ptrdiff_t StraightSourceOffset(const BlitParams& p, const RECT& c, int bpp) {
  return std::ptrdiff_t(p.src.Left + (c.Left - p.dst.Left)) * bpp;
}

// Mapped columns (stretched or mirrored) in chunks of at most kColumnChunk, so the table lives
// on the stack: Offsets()[k] is the byte offset, in a source row, of the pixel that column
// Rect().Left + k takes.
inline constexpr LONG kColumnChunk = 1024;

class ColumnChunks {
 public:
  ColumnChunks(const BlitParams& p, const RECT& c, int bpp) : p_(p), c_(c), bpp_(bpp), left_(c.Left) { Build(); }

  bool More() const { return left_ < c_.Right; }
  RECT Rect() const { return {left_, c_.Top, right_, c_.Bottom}; }
  LONG Count() const { return right_ - left_; }
  const std::int32_t* Offsets() const { return offsets_.data(); }
  void Next() {
    left_ = right_;
    Build();
  }

 private:
  void Build() {
    right_ = std::min(left_ + kColumnChunk, c_.Right);
    const LONG n = right_ - left_;
    // Mirrored: the chunk's columns, right to left, take ascending source columns.
    const bool mirrored = p_.mirrorLeftRight;
    SourceWalk walk(mirrored ? p_.dst.Right - right_ : left_ - p_.dst.Left, p_.src.Width(), p_.dst.Width());
    for (LONG k = 0; k < n; ++k, walk.Next()) offsets_[mirrored ? n - 1 - k : k] = (p_.src.Left + walk.Index()) * bpp_;
  }

  const BlitParams& p_;
  RECT c_;
  int bpp_;
  LONG left_, right_ = 0;
  std::array<std::int32_t, kColumnChunk> offsets_;
};

// The runs of a fill: one per row, or one for the whole rectangle when its rows are contiguous.
class FillRuns {
 public:
  FillRuns(const PixelBuffer& dst, const RECT& r)
      : dst_(dst.Row(r.Top) + std::ptrdiff_t(r.Left) * dst.BytesPerPixel()),
        pitch_(dst.pitch),
        count_(r.Width()),
        left_(r.IsEmpty() ? 0 : r.Height()) {
    if (left_ > 0 && dst.pitch == r.Width() * dst.BytesPerPixel()) {
      count_ *= left_;
      left_ = 1;
    }
  }

  bool More() const { return left_ > 0; }
  BYTE* Dst() const { return dst_; }
  std::ptrdiff_t Count() const { return count_; }  // pixels
  void Next() {
    dst_ += pitch_;
    --left_;
  }

 private:
  BYTE* dst_;
  std::ptrdiff_t pitch_, count_;
  LONG left_;
};

}  // namespace vorn::plat::blit_detail
