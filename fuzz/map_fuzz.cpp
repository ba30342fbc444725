// Feeds arbitrary bytes to the map reader and reads the cells a view could reach: the corners
// and the edges of whatever grid the header announces. The sanitizers report any read outside
// the stored cells; libFuzzer's -rss_limit_mb catches storage that follows the header's claim
// rather than the file's size.
#include <cstddef>
#include <cstdint>

#include "framework/streams.h"
#include "game/map_grid.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryStream stream;
  stream.WriteBuffer(data, std::int64_t(size));
  stream.SetPosition(0);
  const TMapGrid grid = TMapGrid::Read(stream);
  const std::int32_t w = grid.Width(), h = grid.Height();
  std::int64_t sum = 0;
  for (std::int32_t x : {0, w / 2, w - 1})
    for (std::int32_t y : {0, h / 2, h - 1})
      if (x >= 0 && y >= 0 && x < w && y < h) sum += grid[x][y];
  return sum < 0;  // never: cells are 0..65535
}
