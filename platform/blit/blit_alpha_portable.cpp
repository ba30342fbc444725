// Blends in plain C++ between every pair of RGB layouts, a pixel at a time: straight, stretched
// and mirrored, keyed or not, by constant or pixel alpha. Palettized sources and destinations
// are left to the generic routine.
#include "platform/blit/detail/blit_alpha.h"

namespace vorn::plat::blit_detail {
namespace {

template <PixelLayout Src, PixelLayout Dst, bool PixelAlpha>
void BlendBlit(const PixelBuffer& dst, const PixelBuffer& src, const BlitParams& p) {
  RECT c;
  if (!Written(p, c)) return;
  const BlendSetup b = MakeBlend(p, src.layout);
  constexpr int kSrcBpp = Info(Src).bytesPerPixel, kDstBpp = Info(Dst).bytesPerPixel;
  if (!ColumnsMapped(p)) {
    const std::ptrdiff_t offset = StraightSourceOffset(p, c, kSrcBpp);
    for (Rows r(dst, src, p, c); r.More(); r.Next())
      BlendRow<Src, Dst, PixelAlpha>(r.Dst(), r.Src() + offset, c.Width(), b);
    return;
  }
  for (ColumnChunks cols(p, c, kSrcBpp); cols.More(); cols.Next())
    for (Rows r(dst, src, p, cols.Rect()); r.More(); r.Next())
      for (LONG k = 0; k < cols.Count(); ++k)
        BlendPixel<Src, Dst, PixelAlpha>(r.Dst() + k * kDstBpp, LoadPixel<kSrcBpp>(r.Src() + cols.Offsets()[k]), b);
}

// One routine serves straight and mapped columns.
template <bool Mapped>
struct Portable {
  static constexpr bool kMapped = Mapped;
  template <PixelLayout Src, PixelLayout Dst, bool PixelAlpha>
  static BlitRoutine For() {
    return BlendBlit<Src, Dst, PixelAlpha>;
  }
};

using RgbLayouts = LayoutList<PixelLayout::RGB565, PixelLayout::RGB555, PixelLayout::ARGB1555, PixelLayout::ARGB4444,
                              PixelLayout::RGB888, PixelLayout::XRGB8888, PixelLayout::ARGB8888>;

}  // namespace

void AddPortableBlends(RoutineTable& t) {
  AddBlends<Portable<false>>(t, RgbLayouts{});
  AddBlends<Portable<true>>(t, RgbLayouts{});
}

}  // namespace vorn::plat::blit_detail
