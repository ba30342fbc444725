// The picture data of a PNG of the common kinds (8 bits per sample, not interlaced), inflated in
// one call and unfiltered a row at a time as the rows are taken. The PNG libraries inflate a
// row at a time through zlib, which was most of a load's time; one call into libdeflate, with
// the whole output in place, is 1.6 times as fast on a photograph and 30 times on flat colours.
// Anything unusual about the data is left to the row-by-row decoder, which reports it as it
// always has: so a file this path takes is one that the row-by-row decoder reads to the same
// rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace vorn::png {

// The most this path inflates at once (a 4096 x 4096 picture with alpha fits); larger pictures
// are decoded row by row.
inline constexpr std::size_t kWholeMaxBytes = std::size_t(1) << 27;

class TPngWholeImage {
 public:
  // File: the whole file, whose chunks before the picture data are read and checked already
  // (by libspng). Pixel: bytes per pixel (1 to 4). Nothing when the picture data is not the
  // unbroken IDAT chunks after them with right checksums, holding one zlib stream with a right
  // checksum that inflates to exactly the filtered rows with known filters, or when those would
  // exceed kWholeMaxBytes or more than deflate can make of the bytes at hand.
  static std::optional<TPngWholeImage> Decode(std::span<const std::uint8_t> File, std::uint32_t Width,
                                              std::uint32_t Height, std::size_t Pixel);

  // The next stored row, top row first, unfiltered: Width x Pixel bytes; null after the last.
  const std::uint8_t* Next();

 private:
  TPngWholeImage(std::unique_ptr<std::uint8_t[]> Data, std::size_t RowBytes, std::size_t Pixel, std::size_t Rows);

  std::unique_ptr<std::uint8_t[]> FData;  // each row after its filter byte
  std::unique_ptr<std::uint8_t[]> FZeros;  // the row above the first
  std::size_t FRowBytes, FPixel, FRows;
  std::size_t FTaken = 0;
};

}  // namespace vorn::png
