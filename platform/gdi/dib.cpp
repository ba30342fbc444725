// Bitmap copies onto a context: device-independent bitmaps and other contexts. Every pixel is
// mapped through its colour to the destination's format, so a palettized destination gets the
// nearest entry of its palette; only the part that lies inside both pictures is touched.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/gdi/detail/device_context.h"

using namespace vorn::plat::gdi;

namespace {

// Maps source colours to destination values, remembering the last one: pictures repeat colours
// in runs, and the nearest-entry search on palettized buffers is the costly part.
class ColorMapper {
 public:
  explicit ColorMapper(const PixelTarget& dst) : dst_(dst) {}
  DWORD operator()(COLORREF color) {
    if (color != lastColor_) {
      lastColor_ = color;
      lastRaw_ = dst_.ToRaw(color);
    }
    return lastRaw_;
  }

 private:
  const PixelTarget& dst_;
  COLORREF lastColor_ = CLR_INVALID;
  DWORD lastRaw_ = 0;
};

// How one row of a bitmap's pixels reads as colours.
class DibFormat {
 public:
  // False when the header describes nothing this layer reads.
  bool Init(const BITMAPINFO& info) {
    const BITMAPINFOHEADER& h = info.bmiHeader;
    bpp_ = h.biBitCount;
    if (h.biWidth <= 0 || h.biHeight == 0) return false;
    const bool indexed = bpp_ == 1 || bpp_ == 4 || bpp_ == 8;
    if (!indexed && bpp_ != 16 && bpp_ != 24 && bpp_ != 32) return false;
    const BYTE* after = reinterpret_cast<const BYTE*>(&info) + h.biSize;
    if (h.biCompression == BI_BITFIELDS && (bpp_ == 16 || bpp_ == 32)) {
      std::memcpy(masks_.data(), after, sizeof masks_);
    } else if (h.biCompression != BI_RGB) {
      return false;
    } else if (bpp_ == 16) {
      masks_ = {0x7C00, 0x03E0, 0x001F};
    } else if (bpp_ == 32) {
      masks_ = {0xFF0000, 0x00FF00, 0x0000FF};
    }
    if (indexed) {
      const DWORD size = 1u << bpp_;
      colors_ = h.biClrUsed ? std::min(h.biClrUsed, size) : size;
      table_ = reinterpret_cast<const RGBQUAD*>(after);
    }
    return true;
  }

  int BitsPerPixel() const { return bpp_; }
  bool Indexed() const { return bpp_ <= 8; }
  DWORD Colors() const { return colors_; }

  // An index beyond the colour table shows black.
  COLORREF IndexColor(DWORD index) const {
    if (index >= colors_) return RGB(0, 0, 0);
    const RGBQUAD& q = table_[index];
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
  }

  DWORD Index(const BYTE* row, LONG x) const {
    const int perByte = 8 / bpp_;
    const int shift = 8 - bpp_ * (1 + x % perByte);  // leftmost pixel in the high bits
    return (row[x / perByte] >> shift) & ((1u << bpp_) - 1);
  }

  COLORREF DirectColor(const BYTE* row, LONG x) const {
    const BYTE* p = row + std::intptr_t(x) * (bpp_ / 8);
    if (bpp_ == 24) return RGB(p[2], p[1], p[0]);
    DWORD v = 0;
    std::memcpy(&v, p, bpp_ / 8);
    return RGB(vorn::plat::ExpandChannel(v, masks_[0]), vorn::plat::ExpandChannel(v, masks_[1]),
               vorn::plat::ExpandChannel(v, masks_[2]));
  }

 private:
  int bpp_ = 0;
  std::array<DWORD, 3> masks_{};
  const RGBQUAD* table_ = nullptr;
  DWORD colors_ = 0;
};

// One span of a copy: the destination range [first, end) on one axis, clipped to the
// destination's extent and to where the source has pixels.
struct Span {
  std::int64_t first, end;
};

Span Clip(std::int64_t dest, std::int64_t length, std::int64_t destExtent, std::int64_t srcStart,
          std::int64_t srcExtent) {
  // Destination d = dest + i reads source srcStart + i.
  const std::int64_t first = std::max({dest, std::int64_t(0), dest - srcStart});
  const std::int64_t end = std::min({dest + length, destExtent, dest - srcStart + srcExtent});
  return {first, std::max(first, end)};
}

}  // namespace

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info,
                      UINT colorUse) {
  const HDC__* dc = LiveDC(hdc);
  DibFormat fmt;
  if (!dc || !bits || !info || colorUse != DIB_RGB_COLORS || !fmt.Init(*info)) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const std::int64_t stride = ((std::int64_t(h.biWidth) * fmt.BitsPerPixel() + 31) / 32) * 4;
  const std::int64_t rows = h.biHeight < 0 ? -std::int64_t(h.biHeight) : h.biHeight;
  const bool bottomUp = h.biHeight > 0;
  const PixelTarget& dst = dc->target;

  const Span xs = Clip(xDest, width, dst.Width(), xSrc, h.biWidth);
  // The source rectangle's top row, counted from the top of the picture: a bottom-up bitmap
  // places ySrc at the bottom of the rectangle.
  const std::int64_t srcTop = bottomUp ? rows - ySrc - std::int64_t(height) : ySrc;
  // Rows the caller handed over, as top-down row numbers.
  const std::int64_t heldFirst = bottomUp ? rows - startScan - std::int64_t(lines) : startScan;
  const std::int64_t heldEnd = heldFirst + lines;
  const std::int64_t availFirst = std::max<std::int64_t>(heldFirst, 0);
  const std::int64_t availEnd = std::min(heldEnd, rows);
  const Span ys = Clip(yDest, height, dst.Height(), srcTop - availFirst, availEnd - availFirst);

  std::array<DWORD, 256> indexRaw{};
  if (fmt.Indexed()) {
    for (DWORD i = 0; i < (1u << fmt.BitsPerPixel()); ++i) indexRaw[i] = dst.ToRaw(fmt.IndexColor(i));
  }
  ColorMapper map(dst);
  const BYTE* base = static_cast<const BYTE*>(bits);
  for (std::int64_t y = ys.first; y < ys.end; ++y) {
    const std::int64_t top = srcTop + (y - yDest);  // top-down row of the picture
    const std::int64_t stored = bottomUp ? heldEnd - 1 - top : top - heldFirst;
    const BYTE* row = base + stored * stride;
    for (std::int64_t x = xs.first; x < xs.end; ++x) {
      const LONG sx = LONG(xSrc + (x - xDest));
      const DWORD raw = fmt.Indexed() ? indexRaw[fmt.Index(row, sx)] : map(fmt.DirectColor(row, sx));
      dst.Write(LONG(x), LONG(y), raw);
    }
  }
  return int(lines);
}

BOOL BitBlt(HDC hdst, int x, int y, int width, int height, HDC hsrc, int xSrc, int ySrc, DWORD rop) {
  const HDC__* dstDC = LiveDC(hdst);
  const HDC__* srcDC = LiveDC(hsrc);
  if (!dstDC || !srcDC || rop != SRCCOPY) return FALSE;
  const PixelTarget& dst = dstDC->target;
  const PixelTarget& src = srcDC->target;
  const Span xs = Clip(x, std::max(width, 0), dst.Width(), xSrc, src.Width());
  const Span ys = Clip(y, std::max(height, 0), dst.Height(), ySrc, src.Height());
  if (xs.first == xs.end || ys.first == ys.end) return TRUE;
  dst.Touched({LONG(xs.first), LONG(ys.first), LONG(xs.end), LONG(ys.end)});

  const vorn::plat::PixelBuffer& db = dst.Buffer();
  const vorn::plat::PixelBuffer& sb = src.Buffer();
  const bool sameValues = db.layout == sb.layout &&
                          (db.layout != vorn::plat::PixelLayout::Pal8 || db.palette == sb.palette);
  // Within one buffer the rows are walked away from the side they are copied to.
  const bool upwards = db.bits == sb.bits && y > ySrc;
  ColorMapper map(dst);
  for (std::int64_t i = 0; i < ys.end - ys.first; ++i) {
    const LONG dy = LONG(upwards ? ys.end - 1 - i : ys.first + i);
    const LONG sy = LONG(ySrc + (dy - y));
    const LONG sx = LONG(xSrc + (xs.first - x));
    if (sameValues) {
      const int bpp = db.BytesPerPixel();
      std::memmove(db.Row(dy) + xs.first * bpp, sb.Row(sy) + std::intptr_t(sx) * bpp,
                   std::size_t(xs.end - xs.first) * bpp);
      continue;
    }
    for (std::int64_t dx = xs.first; dx < xs.end; ++dx) {
      dst.Write(LONG(dx), dy, map(src.ToColor(src.Read(LONG(sx + (dx - xs.first)), sy))));
    }
  }
  return TRUE;
}
