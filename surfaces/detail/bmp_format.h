// The pure parts of BMP loading: the two headers, the row plan that bounds a load by what the
// surface and the file hold, and the conversion of one row into a surface's pixel format.
// Nothing here touches a platform surface.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "framework/streams.h"
#include "platform/ddraw_records.h"
#include "platform/gdi/gdi.h"
#include "surfaces/pixel_format.h"

namespace vorn {

inline constexpr WORD kBmpSignature = 0x4D42;  // "BM"
inline constexpr std::size_t kBmpFileHeaderSize = 14;
inline constexpr std::size_t kBmpInfoHeaderSize = 40;
inline constexpr std::int64_t kBmpColorTableOffset = 54;

struct TBmpFileHeader {
  WORD bfType = 0;
  DWORD bfSize = 0;
  DWORD bfOffBits = 0;
};

// 256 entries; those the file does not give stay black.
using TBmpColorTable = std::array<RGBQUAD, 256>;

TBmpFileHeader ParseBmpFileHeader(std::span<const BYTE, kBmpFileHeaderSize> Raw);
BITMAPINFOHEADER ParseBmpInfoHeader(std::span<const BYTE, kBmpInfoHeaderSize> Raw);

inline constexpr DWORD kBiRle8 = 1;
inline constexpr DWORD kBiRle4 = 2;
inline constexpr DWORD kBiAlphaBitFields = 6;
inline constexpr std::size_t kBmpCoreHeaderSize = 12;

// What a bitmap's headers say, one form for every kind of header: the 12-byte form widened to
// the 40-byte one, the masks of bit fields (after a 40-byte header or inside a longer one) and
// where the colour table lies.
struct TBmpHeader {
  TBmpFileHeader File;
  BITMAPINFOHEADER Info{};  // biSize as stored; biHeight negative for a top-down picture
  std::array<DWORD, 4> Masks{};  // red, green, blue, alpha; read for bit-field pictures only
  std::int64_t TableAt = kBmpColorTableOffset;
  std::int32_t TableEntrySize = 4;  // 3 in the 12-byte form

  // Colour-table entries the picture uses: biClrUsed when it says fewer than the depth holds.
  std::int32_t TableEntries() const;
  bool BitFields() const { return Info.biCompression == BI_BITFIELDS || Info.biCompression == kBiAlphaBitFields; }
  bool TopDown() const { return Info.biHeight < 0; }
  std::int64_t Rows() const { return TopDown() ? -std::int64_t(Info.biHeight) : Info.biHeight; }
};

// Why ReadBmpHeader stopped.
enum class TBmpHeaderResult { Ok, FileHeaderCut, NotBmp, InfoHeaderCut };

// Reads the file header, the info header in any of its sizes and the masks that follow a
// 40-byte header, leaving the stream after them. The colour table is not read.
TBmpHeaderResult ReadBmpHeader(TStream& Stream, TBmpHeader& Header);

// Whether the depth and the compression form a picture this loader decodes: 1, 2, 4, 8, 16, 24
// or 32 bits, uncompressed, run-length encoded (8 and 4 bits, stored bottom-up) or with bit
// fields (16 and 32 bits).
bool BmpBitCountKnown(WORD BitCount);
bool BmpCompressionKnown(const TBmpHeader& Header);

// Reads the colour table where the header puts it, as far as the file holds it; entries past
// the ones the picture uses, or past the end of the file, are black.
void ReadBmpColorTable(TStream& Stream, const TBmpHeader& Header, TBmpColorTable& Table);

// Bytes of one stored row: Width pixels of BitCount bits, padded to a multiple of 4 bytes.
// A width of 0 or less stores nothing. 64-bit, so no claimed width overflows it.
std::int64_t BmpRowSize(LONG Width, std::int32_t BitCount);

// Which part of a bitmap's rows a load into a surface reads and writes.
struct TBmpRowPlan {
  DWORD Rows = 0;           // rows read, written from the surface's bottom row upwards
  std::int64_t Pixels = 0;  // pixels taken from the start of each row and written
};

// Rows: the lower of the surface's height and the picture's. Pixels: the lower of the picture's
// and the surface's width, and never past the surface's pitch (from its description or its lock).
TBmpRowPlan PlanBmpRows(LONG Width, std::int64_t Rows, const DDSURFACEDESC2& Surface, std::int32_t DstBytes);

// Converts Pixels source pixels of SrcBytes (1: colour-table index, 2: 1-5-5-5 word, 3: B G R,
// 4: B G R A) into the surface's pixel values, stored little-endian DstBytes apart.
void ConvertBmpRow(const BYTE* Src, std::int32_t SrcBytes, BYTE* Dst, std::int32_t DstBytes, std::int64_t Pixels,
                   const TVornPixelChannels& Channels, const TBmpColorTable& Table);

// A bitmap read for drawing through a device context, cut to what a Width x Height surface can
// show from its top-left corner.
struct TBmpDib {
  struct Info {
    BITMAPINFOHEADER bmiHeader{};
    std::array<DWORD, 3> masks{};  // the bit-field masks that follow the header
  } info;
  std::unique_ptr<BYTE[]> bits;
  LONG width = 0;  // columns kept
  LONG rows = 0;   // rows kept
};

// Reads a 16-, 24- or 32-bit bitmap from the start of Stream as the framework bitmap object
// would, refusing headers it cannot draw and files that lack any of the rows they announce.
// Only the columns and rows that land on the surface are kept. False when the file is refused.
bool ReadBmpForDevice(TStream& Stream, LONG SurfaceWidth, LONG SurfaceHeight, TBmpDib& Dib);

}  // namespace vorn
