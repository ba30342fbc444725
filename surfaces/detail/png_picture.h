// PNG pictures, decoded into the forms the BMP row converter reads: every colour type and depth
// becomes B G R A (palette, grey and 16-bit channels included, a transparent colour as alpha 0),
// 8-bit R G B pictures without one B G R, or, for a palettized surface, the indices of an 8-bit
// palette picture. libspng reads the headers and decodes row by row; the picture data of the
// common kinds (8 bits, not interlaced) is inflated whole instead (png_whole.h), the same rows
// faster; it holds the whole picture's rows, never more than the file's picture data can
// inflate to, nor than kWholeMaxBytes. Interlaced pictures are decoded pass by pass into the
// window alone.
//
// The limits are libpng's defaults: at most 1,000,000 pixels either way, and no chunk (other
// than the picture data) or set of kept chunks above 8,000,000 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/streams.h"
#include "surfaces/detail/bmp_decode.h"

struct spng_ctx;

namespace vorn {

// Which decoder gives a picture's rows: the fastest that takes the file, or (for tests) one.
enum class TPngDecoder { Fastest, RowByRow, Whole };

inline constexpr std::array<BYTE, 8> kPngSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
inline constexpr std::uint32_t kPngMaxSide = 1000000;
inline constexpr std::size_t kPngMaxChunk = 8000000;

// A PNG file read up to its header. The file's bytes are held (a memory stream's are used where
// they lie) until the rows have been handed out.
class TPngPicture {
 public:
  // Reads the stream from position 0. Ok() tells whether the header was read; otherwise
  // Error() says why and TooLarge() whether it was the limits.
  explicit TPngPicture(TStream& Stream);
  ~TPngPicture();
  TPngPicture(const TPngPicture&) = delete;
  TPngPicture& operator=(const TPngPicture&) = delete;

  bool Ok() const { return FError.empty(); }
  const std::string& Error() const { return FError; }
  bool TooLarge() const { return FTooLarge; }
  LONG Width() const { return FWidth; }
  LONG Height() const { return FHeight; }
  // An 8-bit palette picture, whose indices a palettized surface takes as they are.
  bool Indexed() const { return FIndexed; }

  // The window's rows (stored top row first); indices with Indices on an Indexed picture,
  // otherwise B G R (A). Once only. Null only from TPngDecoder::Whole, when it leaves the file
  // to the row-by-row decoder.
  std::unique_ptr<TPictureRows> Rows(const TPictureWindow& Window, bool Indices,
                                     TPngDecoder Decoder = TPngDecoder::Fastest);

 private:
  struct CtxFree {
    void operator()(spng_ctx* ctx) const;
  };
  std::unique_ptr<TPictureRows> WholeRows(const TPictureWindow& Window, bool Indices);
  std::unique_ptr<TPictureRows> RowByRowRows(const TPictureWindow& Window, bool Indices);

  std::vector<BYTE> FHeld;
  std::span<const BYTE> FFile;  // the file's bytes, in FHeld or the memory stream's memory
  std::unique_ptr<spng_ctx, CtxFree> FCtx;
  std::string FError;
  bool FTooLarge = false;
  LONG FWidth = 0, FHeight = 0;
  bool FIndexed = false, FInterlaced = false, FTransparency = false;
  int FColorType = 0, FBitDepth = 0;
  int FStoredBytes = 0;  // 3 or 4: 8-bit colour pixels the rows take as stored; 0: converted
};

// Whether the bytes start with the PNG signature.
bool IsPngSignature(std::span<const BYTE> Start);

}  // namespace vorn
