// A decoded picture's rows, in the forms the row converter (bmp_rows.h) reads, for BMP files of
// every kind and, through the same interface, PNG files (png_picture.h). The loader asks for a
// window of the stored rows (those that land on the surface) and gets them in stored order; no
// source allocates more than the window or one stored row, whatever the file claims.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/streams.h"
#include "surfaces/detail/bmp_format.h"

// The stored rows a load takes: Count rows from stored row First on, Pixels pixels of each.
namespace vorn {

struct TPictureWindow {
  std::int64_t First = 0;
  std::int64_t Count = 0;
  std::int64_t Pixels = 0;
};

class TPictureRows {
 public:
  virtual ~TPictureRows() = default;

  // The window's next row: Pixels pixels of SrcBytes each (1: indices into Table, 2: 1-5-5-5
  // words, 3: B G R, 4: B G R A). Raises EReadError when the file does not hold the row.
  virtual const BYTE* Next() = 0;
  // Whether every row still to come is in memory already, so Next cannot fail.
  virtual bool HoldsAll() { return false; }

  std::int32_t SrcBytes = 4;
  vorn::TBmpColorTable Table{};
  // Some pixels may be transparent (an alpha mask, an alpha channel or a transparent colour),
  // so alpha 0 means "not there" rather than an unused byte.
  bool Transparency = false;
};

// The rows of a bitmap whose headers and colour table are read (Table holds the table), the
// stream anywhere. Uncompressed rows are read from bfOffBits in blocks; run-length encoded ones
// are decoded whole into the window, every run bounded by the picture and the window. Raises
// EReadError when the first row lies beyond what the stream can hold.
std::unique_ptr<TPictureRows> MakeBmpRows(TStream& Stream, const vorn::TBmpHeader& Header, const vorn::TBmpColorTable& Table,
                                          const TPictureWindow& Window);

}  // namespace vorn
