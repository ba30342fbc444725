// Palettized sources onto RGB destinations (an 8-bit picture shown on a 16- or 32-bit
// surface or window): each blit converts the 256 palette entries once with the shared colour
// rule and then copies through that table, instead of converting every pixel.
#include <array>

#include "platform/blit/detail/blit_drive.h"
#include "platform/blit/detail/blit_routines.h"

namespace vorn::plat::blit_detail {
namespace {

template <int DstBpp, bool Keyed, bool Mapped>
void PaletteBlit(const PixelBuffer& dst, const PixelBuffer& src, const BlitParams& p) {
  RECT c;
  if (!Written(p, c)) return;
  std::array<DWORD, 256> colours;
  for (int i = 0; i < 256; ++i)
    colours[i] = PackRGB(dst.layout, src.palette[i].peRed, src.palette[i].peGreen, src.palette[i].peBlue);
  const KeyRange key = MakeKey(p, src.layout);
  const auto put = [&](BYTE* d, BYTE index) {
    if (!(Keyed && key.Keyed(index))) StorePixel<DstBpp>(d, colours[index]);
  };
  if constexpr (Mapped) {
    for (ColumnChunks cols(p, c, 1); cols.More(); cols.Next())
      for (Rows r(dst, src, p, cols.Rect()); r.More(); r.Next())
        for (LONG k = 0; k < cols.Count(); ++k) put(r.Dst() + k * DstBpp, r.Src()[cols.Offsets()[k]]);
  } else {
    const std::ptrdiff_t offset = StraightSourceOffset(p, c, 1);
    for (Rows r(dst, src, p, c); r.More(); r.Next())
      for (LONG k = 0; k < c.Width(); ++k) put(r.Dst() + k * DstBpp, r.Src()[offset + k]);
  }
}

template <int DstBpp>
void AddForDestination(RoutineTable& t, PixelLayout dst) {
  t.blits[RoutineTable::Index(PixelLayout::Pal8, dst, false, false)] = PaletteBlit<DstBpp, false, false>;
  t.blits[RoutineTable::Index(PixelLayout::Pal8, dst, true, false)] = PaletteBlit<DstBpp, true, false>;
  t.blits[RoutineTable::Index(PixelLayout::Pal8, dst, false, true)] = PaletteBlit<DstBpp, false, true>;
  t.blits[RoutineTable::Index(PixelLayout::Pal8, dst, true, true)] = PaletteBlit<DstBpp, true, true>;
}

}  // namespace

void AddPaletteRoutines(RoutineTable& t) {
  for (int l = 0; l < kPixelLayoutCount; ++l) {
    const PixelLayout dst = PixelLayout(l);
    switch (Info(dst).bytesPerPixel) {
      case 2: AddForDestination<2>(t, dst); break;
      case 3: AddForDestination<3>(t, dst); break;
      case 4: AddForDestination<4>(t, dst); break;
      default: break;  // Pal8 onto Pal8 copies indices: a same-layout routine
    }
  }
}

}  // namespace vorn::plat::blit_detail
