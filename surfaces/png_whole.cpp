#include "surfaces/detail/png_whole.h"

#include <libdeflate.h>

#include <cstring>
#include <vector>

#include "surfaces/detail/png_unfilter.h"

namespace vorn::png {
namespace {

using Byte = std::uint8_t;

// What deflate can make of one input byte at most: a 258-byte match in two bits.
constexpr std::size_t kDeflateMaxRatio = 1032;

std::uint32_t BigEndian(const Byte* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The picture data: the IDAT chunks from the first on, as long as they follow each other (what
// comes after them is not read). Nothing when a chunk before them or one of them has a length
// beyond the file or 2^31 - 1, or one of them a wrong checksum. Several chunks are joined in
// Joined.
std::optional<std::span<const Byte>> PictureData(std::span<const Byte> file, std::vector<Byte>& joined) {
  std::vector<std::span<const Byte>> parts;
  std::size_t at = 8;  // after the signature
  for (;;) {
    // A chunk: length, type, Length bytes of data, checksum of type and data.
    const std::size_t left = file.size() - at;
    const Byte* chunk = file.data() + at;
    const std::uint32_t length = left >= 12 ? BigEndian(chunk) : 0;
    if (left < 12 || length > 0x7FFFFFFF || length > left - 12) {
      if (parts.empty()) return std::nullopt;
      break;
    }
    const bool data = std::memcmp(chunk + 4, "IDAT", 4) == 0;
    if (!data && !parts.empty()) break;
    if (data) {
      if (libdeflate_crc32(0, chunk + 4, 4 + std::size_t(length)) != BigEndian(chunk + 8 + length))
        return std::nullopt;
      parts.emplace_back(chunk + 8, length);
    } else if (std::memcmp(chunk + 4, "IEND", 4) == 0) {
      return std::nullopt;
    }
    at += 12 + std::size_t(length);
  }
  if (parts.size() == 1) return parts.front();
  std::size_t total = 0;
  for (const auto& part : parts) total += part.size();
  joined.reserve(total);
  for (const auto& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

struct DecompressorFree {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

TPngWholeImage::TPngWholeImage(std::unique_ptr<Byte[]> Data, std::size_t RowBytes, std::size_t Pixel,
                               std::size_t Rows)
    : FData(std::move(Data)), FZeros(std::make_unique<Byte[]>(RowBytes)), FRowBytes(RowBytes), FPixel(Pixel),
      FRows(Rows) {}

std::optional<TPngWholeImage> TPngWholeImage::Decode(std::span<const Byte> File, std::uint32_t Width,
                                                     std::uint32_t Height, std::size_t Pixel) {
  std::vector<Byte> joined;
  const auto compressed = PictureData(File, joined);
  if (!compressed) return std::nullopt;
  // Neither factor exceeds 2^32 (times 4, plus 1), so the product does not overflow 64 bits.
  const std::size_t rowBytes = std::size_t(Width) * Pixel;
  const std::uint64_t size = std::uint64_t(rowBytes + 1) * Height;
  if (Width == 0 || size > kWholeMaxBytes || size / kDeflateMaxRatio > compressed->size()) return std::nullopt;

  const std::unique_ptr<libdeflate_decompressor, DecompressorFree> inflater(libdeflate_alloc_decompressor());
  if (!inflater) return std::nullopt;
  auto data = std::make_unique_for_overwrite<Byte[]>(std::size_t(size));
  // Without a place for the length made, anything but exactly `size` bytes is a failure.
  if (libdeflate_zlib_decompress(inflater.get(), compressed->data(), compressed->size(), data.get(),
                                 std::size_t(size), nullptr) != LIBDEFLATE_SUCCESS)
    return std::nullopt;
  for (std::size_t row = 0; row < Height; ++row)
    if (data[row * (rowBytes + 1)] >= kFilterCount) return std::nullopt;
  return TPngWholeImage(std::move(data), rowBytes, Pixel, Height);
}

const Byte* TPngWholeImage::Next() {
  if (FTaken == FRows) return nullptr;
  Byte* row = FData.get() + FTaken * (FRowBytes + 1) + 1;
  const Byte* above = FTaken == 0 ? FZeros.get() : row - (FRowBytes + 1);
  UnfilterRow(row[-1], row, above, FRowBytes, FPixel);
  ++FTaken;
  return row;
}

}  // namespace vorn::png
