/// \file
/// The layout of an archive file, shared by the reader and the tool that writes archives.
/// All integers are 32-bit little-endian; offsets count from the start of the file.
///
/// \verbatim
///   header     256 bytes: packing flag, signature "HCA0", entry count (signed), reserved
///   directory  count x 268 bytes: data offset, packed size, size, 256-byte name field
///   data       anywhere after, at the offsets the directory gives
/// \endverbatim
/// \ingroup archive
#pragma once

/// \addtogroup archive
/// @{

#include <array>
#include <cstddef>
#include <cstdint>

/// Sizes and field offsets of the archive format.
namespace vorn::hca {

inline constexpr std::size_t kHeaderSize = 256;     ///< Bytes of the header.
inline constexpr std::size_t kEntrySize = 268;      ///< Bytes of one directory entry.
inline constexpr std::size_t kNameFieldSize = 256;  ///< Bytes of an entry's name field, ending zero included.
inline constexpr std::size_t kPackedFlagAt = 0;     ///< Header offset of the packing flag.
inline constexpr std::size_t kSignatureAt = 4;      ///< Header offset of the signature.
inline constexpr std::size_t kCountAt = 8;          ///< Header offset of the entry count.
inline constexpr std::size_t kEntryOffsetAt = 0;      ///< Entry offset of the data offset.
inline constexpr std::size_t kEntryPackedSizeAt = 4;  ///< Entry offset of the packed size.
inline constexpr std::size_t kEntrySizeAt = 8;        ///< Entry offset of the unpacked size.
inline constexpr std::size_t kEntryNameAt = 12;       ///< Entry offset of the name field.
/// The signature at kSignatureAt.
inline constexpr std::array<std::uint8_t, 4> kSignature{'H', 'C', 'A', '0'};
/// The packing flag's one value that means "byte-pair packed"; any other means stored.
inline constexpr std::uint32_t kPackedFlag = 1;

/// The largest entry the reader returns: the largest memory stream 32-bit signed sizes describe.
inline constexpr std::int64_t kMaxEntrySize = 0x7FFFFFFF;

/// The 32-bit little-endian value at p.
inline std::uint32_t GetU32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

/// Stores v at p as 32-bit little-endian.
inline void PutU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

}  // namespace vorn::hca

/// @}
