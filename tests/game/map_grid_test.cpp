// The map file as read into the grid: whole, short, tiny and with headers that promise far more
// cells than the file holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/map_grid.h"
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

TMapGrid ReadBytes(const std::string& bytes) {
  TMemoryStream stream;
  stream.Write(bytes.data(), std::int64_t(bytes.size()));
  // Writing leaves the position at the end, where Read would find no bytes at all.
  stream.SetPosition(0);
  return TMapGrid::Read(stream);
}

// Every cell of the grid, row by row.
std::vector<std::int32_t> Cells(const TMapGrid& grid) {
  // The grid is indexed column first, but the list runs row by row as the file does, so it can be
  // compared with the file's cells directly.
  std::vector<std::int32_t> cells;
  for (std::int32_t y = 0; y < grid.Height(); ++y)
    for (std::int32_t x = 0; x < grid.Width(); ++x) cells.push_back(grid[x][y]);
  return cells;
}

struct MapCase {
  const char* name;
  std::string bytes;
  std::int32_t width;
  std::int32_t height;
  std::vector<std::int32_t> cells;
};

TEST(MapGridTest, ReadsWhatTheFileHoldsAndZeroForTheRest) {
  // The header is the width and then the height, two bytes each, low byte first: 02 01 05 gives
  // width 0x0102 = 258 and height 5, the missing high byte counting as 0. A cell cut in half is
  // treated alike, so a lone AB reads as 0x00AB. The cell 65535 must come back as 65535, not as
  // -1.
  const std::vector<MapCase> cases = {
      {"whole, bytes after the cells ignored", MapBytes(3, 2, {1, 2, 3, 4, 5, 65535, 7, 8}), 3, 2,
       {1, 2, 3, 4, 5, 65535}},
      {"cells indexed [x][y], rows from the top", MapBytes(2, 3, {0x0102, 0x0304, 5, 6, 7, 8}), 2, 3,
       {0x0102, 0x0304, 5, 6, 7, 8}},
      {"short: missing cells are 0", MapBytes(3, 2, {9, 8, 7}), 3, 2, {9, 8, 7, 0, 0, 0}},
      {"short: a one-byte cell takes that byte", MapBytes(2, 2, {0x1234}) + "\xAB", 2, 2, {0x1234, 0xAB, 0, 0}},
      {"header only", MapBytes(4, 4, {}), 4, 4, std::vector<std::int32_t>(16, 0)},
      {"empty file", "", 0, 0, {}},
      {"one byte: the width's low byte", "\x07", 7, 0, {}},
      {"three bytes: the height's low byte", std::string("\x02\x01\x05", 3), 0x0102, 5,
       std::vector<std::int32_t>(0x0102 * 5, 0)},
      {"zero width", MapBytes(0, 5, {1, 2}), 0, 5, {}},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TMapGrid grid = ReadBytes(c.bytes);
    EXPECT_EQ(grid.Width(), c.width);
    EXPECT_EQ(grid.Height(), c.height);
    EXPECT_EQ(Cells(grid), c.cells);
  }
}

// 65535 x 65535 is about 4.29 billion cells, over 8 GB even at two bytes each, so storage has to
// follow the file and not the header.
TEST(MapGridTest, AHeaderPromisingMoreCellsThanTheFileHoldsCostsOnlyWhatTheFileHolds) {
  struct Case {
    std::uint16_t width, height;
    std::vector<std::uint16_t> cells;
  };
  for (const Case& c : {Case{65535, 65535, {11, 12, 13}}, Case{65535, 2, {}}, Case{2, 65535, {4, 5, 6, 7, 8}}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const TMapGrid grid = ReadBytes(MapBytes(c.width, c.height, c.cells));
    EXPECT_EQ(grid.Width(), c.width);
    EXPECT_EQ(grid.Height(), c.height);
    EXPECT_EQ(grid.StoredCells(), c.cells.size());
    // File order back to a position: with width 2, cell 3 is column 1 of row 1 and holds 7.
    for (std::size_t i = 0; i < c.cells.size(); ++i)
      EXPECT_EQ(grid[std::int32_t(i % c.width)][std::int32_t(i / c.width)], c.cells[i]);
    // No case has enough cells to reach the far corner, so it reads as 0 without being stored.
    EXPECT_EQ(grid[c.width - 1][c.height - 1], 0);
    // The end of the first row is file cell width - 1. With width 2 that is cell 1, holding 5;
    // with width 65535 it lies beyond the stored cells and reads as 0.
    EXPECT_EQ(grid[c.width - 1][0], c.width - 1 < std::int32_t(c.cells.size()) ? c.cells[c.width - 1] : 0);
  }
}

}  // namespace
}  // namespace game_test
