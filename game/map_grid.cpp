#include "game/map_grid.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace {

// Reads up to Count little-endian 16-bit values; a value cut short keeps its first byte.
// Returns how many values were touched.
std::size_t ReadWords(TStream& Stream, std::uint16_t* Words, std::size_t Count) {
  const std::int64_t got = Stream.Read(Words, static_cast<std::int64_t>(Count * sizeof(std::uint16_t)));
  const std::size_t touched = static_cast<std::size_t>(std::max<std::int64_t>(got, 0) + 1) / 2;
  if constexpr (std::endian::native == std::endian::big)
    for (std::size_t i = 0; i < touched; ++i) Words[i] = static_cast<std::uint16_t>(Words[i] << 8 | Words[i] >> 8);
  return touched;
}

}  // namespace

TMapGrid TMapGrid::Read(TStream& Stream) {
  TMapGrid grid;
  std::uint16_t header[2] = {0, 0};
  ReadWords(Stream, header, 2);
  grid.width_ = header[0];
  grid.height_ = header[1];

  // Never more cells than announced, nor than the rest of the stream can hold.
  const std::uint64_t announced = std::uint64_t{header[0]} * header[1];
  const std::int64_t remaining = std::max<std::int64_t>(Stream.Size() - Stream.Position(), 0);
  const std::uint64_t held = (static_cast<std::uint64_t>(remaining) + 1) / 2;
  grid.cells_.resize(static_cast<std::size_t>(std::min(announced, held)), 0);
  grid.cells_.resize(ReadWords(Stream, grid.cells_.data(), grid.cells_.size()));
  return grid;
}

std::int32_t TMapGrid::Cell(std::int32_t x, std::int32_t y) const {
  assert(x >= 0 && x < width_ && y >= 0 && y < height_);
  const std::size_t index = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  return index < cells_.size() ? cells_[index] : 0;
}
