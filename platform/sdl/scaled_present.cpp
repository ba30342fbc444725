// See scaled_present.h.
#include "platform/sdl/detail/scaled_present.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/blit/detail/blit.h"

namespace vorn::plat::sdl {

namespace {

// Copies src of the picture onto dst of the target, scaled when their sizes differ (the
// blitter's nearest neighbour: a whole scale gives exact blocks); returns the part written.
RECT DrawOnto(const PixelBuffer& target, const PixelBuffer& picture, const RECT& src, const RECT& dst) {
  const RECT clip = dst.Intersected({0, 0, target.width, target.height});
  if (clip.IsEmpty() || src.IsEmpty()) return {};
  BlitParams p;
  p.src = src;
  p.dst = dst;
  p.clip = clip;
  Blit(target, picture, p);
  return clip;
}

// Whether `pixels` pixels from `from` differ from every `scale`-th pixel at `to` (one layout):
// the top-left pixel of each block stands for the block, which only this code writes.
bool RowDiffers(const BYTE* to, const BYTE* from, LONG pixels, int bytesPerPixel, int scale) {
  if (scale == 1) return std::memcmp(to, from, std::size_t(pixels) * std::size_t(bytesPerPixel)) != 0;
  const std::ptrdiff_t step = std::ptrdiff_t(bytesPerPixel) * scale;
  if (bytesPerPixel == 4) {
    for (LONG i = 0; i < pixels; ++i, to += step, from += 4)
      if (std::memcmp(to, from, 4) != 0) return true;
    return false;
  }
  for (LONG i = 0; i < pixels; ++i, to += step, from += bytesPerPixel)
    if (std::memcmp(to, from, std::size_t(bytesPerPixel)) != 0) return true;
  return false;
}

void FillBlack(const PixelBuffer& target, const RECT& r) {
  const RECT c = r.Intersected({0, 0, target.width, target.height});
  if (c.IsEmpty()) return;
  const int bpp = target.BytesPerPixel();
  // Black is all zero bits in every layout a window shows.
  for (LONG y = c.Top; y < c.Bottom; ++y)
    std::memset(target.Row(y) + std::ptrdiff_t(c.Left) * bpp, 0, std::size_t(c.Width()) * std::size_t(bpp));
}

// Each target pixel of `place` the weighted mean of the four picture pixels nearest its centre
// (both 32-bit, 8 bits a channel: the weights are 8-bit fractions).
void DrawFiltered(const PixelBuffer& target, const PixelBuffer& picture, const RECT& place) {
  const RECT c = place.Intersected({0, 0, target.width, target.height});
  if (c.IsEmpty()) return;
  const std::int64_t sw = picture.width, sh = picture.height, dw = place.Width(), dh = place.Height();
  // Picture coordinates of a target pixel's centre, in 1/256ths.
  auto at = [](LONG d, std::int64_t dn, std::int64_t sn) {
    const std::int64_t v = ((2 * std::int64_t(d) + 1) * sn * 256) / (2 * dn) - 128;
    return std::clamp<std::int64_t>(v, 0, (sn - 1) * 256);
  };
  for (LONG y = c.Top; y < c.Bottom; ++y) {
    const std::int64_t fy = at(y - place.Top, dh, sh);
    const LONG y0 = LONG(fy >> 8), y1 = std::min<LONG>(y0 + 1, LONG(sh - 1));
    const std::uint32_t wy = std::uint32_t(fy & 255);
    const auto* r0 = reinterpret_cast<const std::uint32_t*>(picture.Row(y0));
    const auto* r1 = reinterpret_cast<const std::uint32_t*>(picture.Row(y1));
    auto* out = reinterpret_cast<std::uint32_t*>(target.Row(y));
    for (LONG x = c.Left; x < c.Right; ++x) {
      const std::int64_t fx = at(x - place.Left, dw, sw);
      const LONG x0 = LONG(fx >> 8), x1 = std::min<LONG>(x0 + 1, LONG(sw - 1));
      const std::uint32_t wx = std::uint32_t(fx & 255);
      std::uint32_t pixel = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        auto ch = [shift](std::uint32_t p) { return (p >> shift) & 255u; };
        const std::uint32_t top = ch(r0[x0]) * (256 - wx) + ch(r0[x1]) * wx;
        const std::uint32_t bottom = ch(r1[x0]) * (256 - wx) + ch(r1[x1]) * wx;
        pixel |= (((top * (256 - wy) + bottom * wy) + 32768) >> 16) << shift;
      }
      out[x] = pixel;
    }
  }
}

bool Is32Bit(PixelLayout l) { return l == PixelLayout::XRGB8888 || l == PixelLayout::ARGB8888; }

}  // namespace

RECT CopyScaled(const PixelBuffer& target, const PixelBuffer& picture, const RECT& src, POINT to, int scale) {
  return DrawOnto(target, picture, src, {to.x, to.y, to.x + src.Width() * scale, to.y + src.Height() * scale});
}

int CopyChangedRows(const PixelBuffer& target, const PixelBuffer& picture, POINT pictureToTarget,
                    std::span<const RECT> areas, std::span<RECT> changed, int scale) {
  const RECT bounds{0, 0, target.width / scale, target.height / scale};
  const RECT pictureBounds = RECT{0, 0, picture.width, picture.height}.Translated(pictureToTarget.x, pictureToTarget.y);
  const bool sameLayout = target.layout == picture.layout;
  const int bytesPerPixel = target.BytesPerPixel();
  auto toTarget = [scale](const RECT& r) { return RECT{r.Left * scale, r.Top * scale, r.Right * scale, r.Bottom * scale}; };
  int count = 0;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    // The records behind the areas often repeat one another: frame after frame draws the same.
    const RECT& area = areas[i];
    if (std::any_of(areas.begin(), areas.begin() + std::ptrdiff_t(i), [&](const RECT& a) { return a.Contains(area); }))
      continue;
    const RECT d = area.Intersected(bounds).Intersected(pictureBounds);
    if (d.IsEmpty()) continue;
    const RECT s = d.Translated(-pictureToTarget.x, -pictureToTarget.y);
    if (!sameLayout) {
      // Converted pixels cannot be compared before they are made: the whole area is shown.
      changed[std::size_t(count++)] = DrawOnto(target, picture, s, toTarget(d));
      continue;
    }
    LONG first = d.Bottom, last = d.Top - 1;
    // The picture's rows lie most of a small page apart, in memory the frame has not touched
    // since the last present: asking for every row's first line before comparing any lets their
    // page walks and lines come in together instead of one row's after another's.
    const auto targetRow = [&](LONG y) { return target.Row(y * scale) + std::ptrdiff_t(d.Left) * scale * bytesPerPixel; };
    for (LONG y = d.Top; y < d.Bottom; ++y) __builtin_prefetch(targetRow(y), 1);
    for (LONG y = d.Top; y < d.Bottom; ++y) {
      BYTE* to = targetRow(y);
      const BYTE* from = picture.Row(y - pictureToTarget.y) + std::ptrdiff_t(s.Left) * bytesPerPixel;
      if (!RowDiffers(to, from, d.Width(), bytesPerPixel, scale)) continue;
      if (scale == 1)
        std::memcpy(to, from, std::size_t(d.Width()) * std::size_t(bytesPerPixel));
      else
        DrawOnto(target, picture, {s.Left, s.Top + (y - d.Top), s.Right, s.Top + (y - d.Top) + 1},
                 toTarget({d.Left, y, d.Right, y + 1}));
      first = std::min(first, y);
      last = y;
    }
    if (last < first) continue;
    changed[std::size_t(count++)] = toTarget({d.Left, first, d.Right, last + 1});
  }
  return count;
}

RECT FitPicture(SIZE picture, SIZE screen, FullScreenFit fit) {
  if (picture.cx <= 0 || picture.cy <= 0) return {};
  if (fit == FullScreenFit::Stretch) return {0, 0, screen.cx, screen.cy};
  const LONG scale = std::min(screen.cx / picture.cx, screen.cy / picture.cy);
  SIZE size;
  if (fit == FullScreenFit::WholeScale && scale >= 1) {
    size = {picture.cx * scale, picture.cy * scale};
  } else if (std::int64_t(screen.cx) * picture.cy <= std::int64_t(screen.cy) * picture.cx) {
    size = {screen.cx, LONG(std::int64_t(picture.cy) * screen.cx / picture.cx)};  // as wide as the screen
  } else {
    size = {LONG(std::int64_t(picture.cx) * screen.cy / picture.cy), screen.cy};  // as tall as the screen
  }
  const LONG left = (screen.cx - size.cx) / 2, top = (screen.cy - size.cy) / 2;
  return {left, top, left + size.cx, top + size.cy};
}

void DrawFitted(const PixelBuffer& target, const PixelBuffer& picture, const RECT& place, FullScreenFit fit) {
  FillBlack(target, {0, 0, target.width, place.Top});
  FillBlack(target, {0, place.Bottom, target.width, target.height});
  FillBlack(target, {0, place.Top, place.Left, place.Bottom});
  FillBlack(target, {place.Right, place.Top, target.width, place.Bottom});
  if (fit == FullScreenFit::Filtered && Is32Bit(target.layout) && Is32Bit(picture.layout))
    DrawFiltered(target, picture, place);
  else
    DrawOnto(target, picture, {0, 0, picture.width, picture.height}, place);
}

}  // namespace vorn::plat::sdl
