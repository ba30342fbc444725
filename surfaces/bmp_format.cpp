#include "surfaces/detail/bmp_format.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "framework/exceptions.h"

namespace vorn {

namespace {

WORD Word(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
DWORD Dword(const BYTE* p) { return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24); }

// The components of one source pixel, in the order ARGBToPixel takes them.
struct Argb {
  BYTE a, r, g, b;
};

template <std::int32_t SrcBytes>
Argb ReadPixel(const BYTE* p, const TBmpColorTable& table) {
  if constexpr (SrcBytes == 1) {
    const RGBQUAD& q = table[p[0]];
    return {255, q.rgbRed, q.rgbGreen, q.rgbBlue};
  } else if constexpr (SrcBytes == 2) {
    // 1-5-5-5: each field widened to 8 bits by shifting it to the top.
    const WORD w = Word(p);
    return {BYTE(((w >> 15) & 1) << 7), BYTE(((w >> 10) & 31) << 3), BYTE(((w >> 5) & 31) << 3), BYTE((w & 31) << 3)};
  } else if constexpr (SrcBytes == 3) {
    return {255, p[2], p[1], p[0]};
  } else {
    return {p[3], p[2], p[1], p[0]};
  }
}

template <std::int32_t SrcBytes>
void ConvertPixels(const BYTE* src, BYTE* dst, std::int32_t dstBytes, std::int64_t pixels,
                   const TVornPixelChannels& channels, const TBmpColorTable& table) {
  // A pixel value holds at most 32 bits; wider formats keep their upper bytes as they were.
  const std::int32_t stored = std::min(dstBytes, 4);
  for (std::int64_t i = 0; i < pixels; ++i, src += SrcBytes, dst += dstBytes) {
    const Argb c = ReadPixel<SrcBytes>(src, table);
    const DWORD value = ARGBToPixel(channels, c.a, c.r, c.g, c.b);
    for (std::int32_t k = 0; k < stored; ++k) dst[k] = BYTE(value >> (8 * k));
  }
}

std::int64_t DibStride(std::int64_t width, std::int32_t bitCount) { return ((width * bitCount + 31) / 32) * 4; }

// Bit-field masks describe three colour channels: each one run of ones within the pixel, no
// two sharing a bit. Other masks describe no picture and are refused, as the bitmap object does.
bool ValidMasks(const std::array<DWORD, 3>& masks, WORD bitCount) {
  DWORD seen = 0;
  for (DWORD m : masks) {
    if (m == 0 || (bitCount < 32 && (m >> bitCount) != 0) || (m & seen) != 0) return false;
    const DWORD run = m >> std::countr_zero(m);
    if ((run & (run + 1)) != 0) return false;
    seen |= m;
  }
  return true;
}

}  // namespace

TBmpFileHeader ParseBmpFileHeader(std::span<const BYTE, kBmpFileHeaderSize> Raw) {
  return {Word(&Raw[0]), Dword(&Raw[2]), Dword(&Raw[10])};
}

BITMAPINFOHEADER ParseBmpInfoHeader(std::span<const BYTE, kBmpInfoHeaderSize> Raw) {
  const BYTE* p = Raw.data();
  return {Dword(p),      LONG(Dword(p + 4)),  LONG(Dword(p + 8)),  Word(p + 12),       Word(p + 14), Dword(p + 16),
          Dword(p + 20), LONG(Dword(p + 24)), LONG(Dword(p + 28)), Dword(p + 32), Dword(p + 36)};
}

std::int64_t BmpRowSize(LONG Width, std::int32_t BitCount) {
  if (Width <= 0 || BitCount <= 0) return 0;
  return ((std::int64_t(Width) * BitCount + 31) / 32) * 4;
}

TBmpRowPlan PlanBmpRows(LONG Width, std::int64_t Rows, const DDSURFACEDESC2& Surface, std::int32_t DstBytes) {
  TBmpRowPlan plan;
  if (Surface.lPitch <= 0 || DstBytes <= 0) return plan;
  plan.Rows = DWORD(std::min<std::int64_t>(Surface.dwHeight, std::max<std::int64_t>(Rows, 0)));
  plan.Pixels = std::min({std::int64_t(std::max<LONG>(Width, 0)), std::int64_t(Surface.dwWidth),
                          std::int64_t(Surface.lPitch / DstBytes)});
  return plan;
}

std::int32_t TBmpHeader::TableEntries() const {
  if (Info.biBitCount > 8) return 0;
  const std::int32_t full = 1 << Info.biBitCount;
  return Info.biClrUsed > 0 && Info.biClrUsed < DWORD(full) ? std::int32_t(Info.biClrUsed) : full;
}

TBmpHeaderResult ReadBmpHeader(TStream& Stream, TBmpHeader& Header) {
  std::array<BYTE, kBmpFileHeaderSize> fileRaw;
  if (Stream.Read(fileRaw.data(), std::int64_t(fileRaw.size())) != std::int64_t(fileRaw.size()))
    return TBmpHeaderResult::FileHeaderCut;
  Header.File = ParseBmpFileHeader(fileRaw);
  if (Header.File.bfType != kBmpSignature) return TBmpHeaderResult::NotBmp;

  // The 12-byte form is told by its size; every other size is read as the 40-byte header it
  // starts with, and a longer one carries the masks after those 40 bytes.
  std::array<BYTE, kBmpInfoHeaderSize + 16> raw{};
  if (Stream.Read(raw.data(), 4) != 4) return TBmpHeaderResult::InfoHeaderCut;
  const DWORD size = Dword(raw.data());
  if (size == kBmpCoreHeaderSize) {
    if (Stream.Read(raw.data() + 4, 8) != 8) return TBmpHeaderResult::InfoHeaderCut;
    Header.Info = BITMAPINFOHEADER{};
    Header.Info.biSize = size;
    Header.Info.biWidth = Word(raw.data() + 4);
    Header.Info.biHeight = Word(raw.data() + 6);
    Header.Info.biPlanes = Word(raw.data() + 8);
    Header.Info.biBitCount = Word(raw.data() + 10);
    Header.TableAt = std::int64_t(kBmpFileHeaderSize + kBmpCoreHeaderSize);
    Header.TableEntrySize = 3;
    return TBmpHeaderResult::Ok;
  }
  if (Stream.Read(raw.data() + 4, kBmpInfoHeaderSize - 4) != std::int64_t(kBmpInfoHeaderSize - 4))
    return TBmpHeaderResult::InfoHeaderCut;
  Header.Info = ParseBmpInfoHeader(std::span(raw).first<kBmpInfoHeaderSize>());
  // Headers shorter than 40 bytes (other than the 12-byte form) have always been read as 40.
  const std::int64_t headerSize = std::max<std::int64_t>(size, kBmpInfoHeaderSize);
  Header.TableAt = std::int64_t(kBmpFileHeaderSize) + headerSize;
  if (Header.BitFields()) {
    // After a 40-byte header the masks follow it (and the colour table follows them); a longer
    // header holds them itself, the alpha mask from 56 bytes on.
    const std::int64_t inHeader = std::min<std::int64_t>(headerSize - std::int64_t(kBmpInfoHeaderSize), 16);
    const std::int64_t wanted =
        inHeader > 0 ? inHeader : Header.Info.biCompression == kBiAlphaBitFields ? 16 : 12;
    if (Stream.Read(raw.data() + kBmpInfoHeaderSize, wanted) != wanted) return TBmpHeaderResult::InfoHeaderCut;
    for (std::size_t i = 0; i < 4 && std::int64_t(4 * i) < wanted; ++i)
      Header.Masks[i] = Dword(raw.data() + kBmpInfoHeaderSize + 4 * i);
    if (inHeader <= 0) Header.TableAt += wanted;
  }
  return TBmpHeaderResult::Ok;
}

bool BmpBitCountKnown(WORD BitCount) {
  switch (BitCount) {
    case 1: case 2: case 4: case 8: case 16: case 24: case 32: return true;
    default: return false;
  }
}

bool BmpCompressionKnown(const TBmpHeader& Header) {
  const WORD bits = Header.Info.biBitCount;
  switch (Header.Info.biCompression) {
    case BI_RGB: return true;
    case kBiRle8: return bits == 8 && !Header.TopDown();
    case kBiRle4: return bits == 4 && !Header.TopDown();
    case BI_BITFIELDS:
    case kBiAlphaBitFields: return bits == 16 || bits == 32;
    default: return false;
  }
}

void ReadBmpColorTable(TStream& Stream, const TBmpHeader& Header, TBmpColorTable& Table) {
  Table = {};
  const std::int32_t entries = Header.TableEntries();
  if (entries == 0) return;
  std::array<BYTE, 256 * 4> raw{};
  // Seeking a file costs a system call even when it goes nowhere.
  if (Stream.Position() != Header.TableAt) Stream.SetPosition(Header.TableAt);
  const std::int64_t got = Stream.Read(raw.data(), std::int64_t(entries) * Header.TableEntrySize);
  for (std::int64_t i = 0; i < std::min<std::int64_t>(entries, got / Header.TableEntrySize); ++i) {
    const BYTE* q = raw.data() + i * Header.TableEntrySize;
    Table[std::size_t(i)] = RGBQUAD{q[0], q[1], q[2], 0};
  }
}

void ConvertBmpRow(const BYTE* Src, std::int32_t SrcBytes, BYTE* Dst, std::int32_t DstBytes, std::int64_t Pixels,
                   const TVornPixelChannels& Channels, const TBmpColorTable& Table) {
  switch (SrcBytes) {
    case 1: return ConvertPixels<1>(Src, Dst, DstBytes, Pixels, Channels, Table);
    case 2: return ConvertPixels<2>(Src, Dst, DstBytes, Pixels, Channels, Table);
    case 3: return ConvertPixels<3>(Src, Dst, DstBytes, Pixels, Channels, Table);
    case 4: return ConvertPixels<4>(Src, Dst, DstBytes, Pixels, Channels, Table);
    default: return;
  }
}

bool ReadBmpForDevice(TStream& Stream, LONG SurfaceWidth, LONG SurfaceHeight, TBmpDib& Dib) {
  try {
    std::array<BYTE, kBmpFileHeaderSize + kBmpInfoHeaderSize> raw;
    Stream.SetPosition(0);
    Stream.ReadBuffer(raw.data(), std::int64_t(raw.size()));
    const TBmpFileHeader file = ParseBmpFileHeader(std::span(raw).first<kBmpFileHeaderSize>());
    const BITMAPINFOHEADER h = ParseBmpInfoHeader(std::span(raw).last<kBmpInfoHeaderSize>());
    const WORD bits = h.biBitCount;
    const bool fields = h.biCompression == BI_BITFIELDS && (bits == 16 || bits == 32);
    if (file.bfType != kBmpSignature || h.biSize < kBmpInfoHeaderSize || h.biWidth <= 0 ||
        (bits != 16 && bits != 24 && bits != 32) || (h.biCompression != BI_RGB && !fields)) {
      return false;
    }
    Dib.info.bmiHeader = h;
    Dib.info.bmiHeader.biSize = kBmpInfoHeaderSize;
    if (fields) {
      // The masks sit at offset 54 both after a 40-byte header and inside the longer ones.
      std::array<BYTE, 12> masks;
      Stream.SetPosition(kBmpFileHeaderSize + kBmpInfoHeaderSize);
      Stream.ReadBuffer(masks.data(), std::int64_t(masks.size()));
      for (std::size_t i = 0; i < 3; ++i) Dib.info.masks[i] = Dword(&masks[4 * i]);
      if (!ValidMasks(Dib.info.masks, bits)) return false;
    }

    // Every announced row must be in the file, as the framework's bitmap reads them all.
    const std::int64_t rows = h.biHeight < 0 ? -std::int64_t(h.biHeight) : h.biHeight;
    const std::int64_t stride = DibStride(h.biWidth, bits);
    const std::int64_t held = Stream.Size() - std::int64_t(file.bfOffBits);
    if (held < 0 || (rows > 0 && stride > held / rows)) return false;

    // Keep what the surface shows from its top-left corner: the leading columns and the top
    // rows, which a bottom-up file stores last.
    Dib.width = LONG(std::min<std::int64_t>(h.biWidth, std::max<LONG>(SurfaceWidth, 0)));
    Dib.rows = LONG(std::min<std::int64_t>(rows, std::max<LONG>(SurfaceHeight, 0)));
    const bool bottomUp = h.biHeight > 0;
    Dib.info.bmiHeader.biWidth = Dib.width;
    Dib.info.bmiHeader.biHeight = bottomUp ? Dib.rows : -Dib.rows;
    Dib.info.bmiHeader.biSizeImage = 0;
    const std::int64_t keptStride = DibStride(Dib.width, bits);
    Dib.bits = std::make_unique<BYTE[]>(std::size_t(keptStride * Dib.rows));
    const std::int64_t firstRow = bottomUp ? rows - Dib.rows : 0;
    for (std::int64_t k = 0; k < Dib.rows; ++k) {
      Stream.SetPosition(std::int64_t(file.bfOffBits) + (firstRow + k) * stride);
      Stream.ReadBuffer(Dib.bits.get() + k * keptStride, std::int64_t(Dib.width) * (bits / 8));
    }
    return true;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace vorn
