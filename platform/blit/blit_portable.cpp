// Fast routines in plain C++: same-layout copies (memcpy rows), keyed copies, stretched or
// mirrored copies through the source-column table, keyed ones of those, and fills, for every
// pixel size.
#include <cstring>

#include "platform/blit/blit_drive.h"
#include "platform/blit/blit_routines.h"

namespace plat::blit_detail {

template <int Bpp>
void KeyRowPortable(BYTE* dst, const BYTE* src, LONG count, const KeyRange& key) {
  for (LONG k = 0; k < count; ++k, dst += Bpp, src += Bpp) {
    const DWORD v = LoadPixel<Bpp>(src);
    if (!key.Keyed(v)) StorePixel<Bpp>(dst, v);
  }
}
template void KeyRowPortable<1>(BYTE*, const BYTE*, LONG, const KeyRange&);
template void KeyRowPortable<2>(BYTE*, const BYTE*, LONG, const KeyRange&);
template void KeyRowPortable<3>(BYTE*, const BYTE*, LONG, const KeyRange&);
template void KeyRowPortable<4>(BYTE*, const BYTE*, LONG, const KeyRange&);

namespace {

template <int Bpp>
void CopyBlit(const PixelBuffer& dst, const PixelBuffer& src, const BlitParams& p) {
  DriveStraight(dst, src, p, [](BYTE* d, const BYTE* s, LONG n) { std::memcpy(d, s, std::size_t(n) * Bpp); });
}

template <int Bpp>
void KeyBlit(const PixelBuffer& dst, const PixelBuffer& src, const BlitParams& p) {
  const KeyRange key = MakeKey(p, src.layout);
  DriveStraight(dst, src, p, [&key](BYTE* d, const BYTE* s, LONG n) { KeyRowPortable<Bpp>(d, s, n, key); });
}

template <int Bpp>
void MappedBlit(const PixelBuffer& dst, const PixelBuffer& src, const BlitParams& p) {
  DriveMapped(dst, src, p, [](BYTE* d, const BYTE* s, const std::int32_t* off, LONG n) {
    for (LONG k = 0; k < n; ++k) StorePixel<Bpp>(d + k * Bpp, LoadPixel<Bpp>(s + off[k]));
  });
}

template <int Bpp>
void KeyMappedBlit(const PixelBuffer& dst, const PixelBuffer& src, const BlitParams& p) {
  const KeyRange key = MakeKey(p, src.layout);
  DriveMapped(dst, src, p, [&key](BYTE* d, const BYTE* s, const std::int32_t* off, LONG n) {
    for (LONG k = 0; k < n; ++k) {
      const DWORD v = LoadPixel<Bpp>(s + off[k]);
      if (!key.Keyed(v)) StorePixel<Bpp>(d + k * Bpp, v);
    }
  });
}

// Fills through memset when every byte of the pixel is the same, otherwise by copying a block
// of 16 pixels, whose constant size the compiler turns into a few wide stores.
template <int Bpp>
void FillBlit(const PixelBuffer& dst, const RECT& rect, DWORD raw) {
  BYTE pattern[16 * Bpp];
  for (int k = 0; k < 16; ++k) StorePixel<Bpp>(pattern + k * Bpp, raw);
  const bool uniform = std::memcmp(pattern, pattern + 1, sizeof pattern - 1) == 0;
  DriveFill(dst, rect, [&](BYTE* d, std::ptrdiff_t count) {
    std::size_t bytes = std::size_t(count) * Bpp;
    if (uniform) {
      std::memset(d, pattern[0], bytes);
      return;
    }
    for (; bytes >= sizeof pattern; bytes -= sizeof pattern, d += sizeof pattern) std::memcpy(d, pattern, sizeof pattern);
    std::memcpy(d, pattern, bytes);
  });
}

template <int Bpp>
void AddForPixelSize(RoutineTable& t) {
  t.SetSameLayout(Bpp, false, false, CopyBlit<Bpp>);
  t.SetSameLayout(Bpp, true, false, KeyBlit<Bpp>);
  t.SetSameLayout(Bpp, false, true, MappedBlit<Bpp>);
  t.SetSameLayout(Bpp, true, true, KeyMappedBlit<Bpp>);
  t.SetFill(Bpp, FillBlit<Bpp>);
}

}  // namespace

void AddPortableRoutines(RoutineTable& t) {
  AddForPixelSize<1>(t);
  AddForPixelSize<2>(t);
  AddForPixelSize<3>(t);
  AddForPixelSize<4>(t);
}

}  // namespace plat::blit_detail
