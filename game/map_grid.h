// The chip grid of a map file: a width and height in chips from the file's 4-byte header, then
// one unsigned 16-bit chip number per cell, row by row, little-endian.
//
// The header is not trusted: a file may announce up to 65535 x 65535 cells and hold far fewer.
// The grid keeps only the cells the file holds (at most the announced ones) and reads every
// other cell as 0, so memory follows the file's size, never the header's claim. MapData[x][y]
// reads cell (x, y) for x < Width(), y < Height().
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/streams.h"

class TMapGrid {
 public:
  class Column {
   public:
    std::int32_t operator[](std::int32_t y) const { return grid_->Cell(x_, y); }

   private:
    friend class TMapGrid;
    Column(const TMapGrid* grid, std::int32_t x) : grid_(grid), x_(x) {}
    const TMapGrid* grid_;
    std::int32_t x_;
  };

  TMapGrid() = default;

  // Reads a map from the stream's current position. A stream that ends early leaves the header
  // fields and cells it does not reach at 0; a cell of which only the first byte is there takes
  // that byte. Bytes after the announced cells are not read.
  static TMapGrid Read(TStream& Stream);

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  Column operator[](std::int32_t x) const { return Column(this, x); }
  std::int32_t Cell(std::int32_t x, std::int32_t y) const;
  // Cells held in memory: those the file provided.
  std::size_t StoredCells() const { return cells_.size(); }

 private:
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::vector<std::uint16_t> cells_;  // row by row, the first StoredCells() cells of the file
};
