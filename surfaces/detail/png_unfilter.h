// The five PNG row filters undone in place. Rows of 3- and 4-byte pixels (8-bit colour, with or
// without alpha) go through vector routines, a pixel per step: each pixel depends on the one
// before it, so the gain is doing a pixel's channels at once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorn::png {

inline constexpr std::uint8_t kFilterCount = 5;  // None, Sub, Up, Average, Paeth

// Row (Bytes bytes, filtered with Filter < kFilterCount) becomes the stored row. Previous is the
// row above, already unfiltered (zeros above the first row); Pixel the bytes per pixel, 1 to 8.
void UnfilterRow(std::uint8_t Filter, std::uint8_t* Row, const std::uint8_t* Previous, std::size_t Bytes,
                 std::size_t Pixel);

// The same with the plain per-byte loops only: what the vector routines must match.
void UnfilterRowGeneric(std::uint8_t Filter, std::uint8_t* Row, const std::uint8_t* Previous, std::size_t Bytes,
                        std::size_t Pixel);

}  // namespace vorn::png
