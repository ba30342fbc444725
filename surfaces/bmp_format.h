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

inline constexpr WORD kBmpSignature = 0x4D42;  // "BM"
inline constexpr std::size_t kBmpFileHeaderSize = 14;
inline constexpr std::size_t kBmpInfoHeaderSize = 40;
inline constexpr std::int64_t kBmpColorTableOffset = 54;

struct TBmpFileHeader {
  WORD bfType = 0;
  DWORD bfSize = 0;
  DWORD bfOffBits = 0;
};

// 256 entries, always read from offset 54 whatever the header says; entries the file does not
// hold stay black.
using TBmpColorTable = std::array<RGBQUAD, 256>;

TBmpFileHeader ParseBmpFileHeader(std::span<const BYTE, kBmpFileHeaderSize> Raw);
BITMAPINFOHEADER ParseBmpInfoHeader(std::span<const BYTE, kBmpInfoHeaderSize> Raw);

// Bytes of one stored row: Width pixels of BytesPerPixel bytes, padded to a multiple of 4.
// A width of 0 or less stores nothing. 64-bit, so no claimed width overflows it.
std::int64_t BmpRowSize(LONG Width, std::int32_t BytesPerPixel);

// Which part of a bitmap's rows a load into a surface reads and writes.
struct TBmpRowPlan {
  DWORD Rows = 0;            // rows read, written from the surface's bottom row upwards
  std::int64_t RowSize = 0;  // bytes of one stored row in the stream
  std::int64_t Pixels = 0;   // pixels taken from the start of each row and written
};

// Rows: the lower of the surface's height and biHeight read as unsigned, so a top-down bitmap
// (negative height) fills the whole surface. Pixels: the lower of the bitmap's and the
// surface's width, and never past the surface's pitch (from its description or its lock).
TBmpRowPlan PlanBmpRows(const BITMAPINFOHEADER& Info, const DDSURFACEDESC2& Surface, std::int32_t DstBytes);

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
