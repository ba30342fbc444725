#include "surfaces/bmp_rows.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "framework/exceptions.h"
#include "surfaces/bmp_rows_fixed.h"

namespace {

using namespace vorn::bmp_rows_detail;

// 8-bit files: each index stands for the value its table entry was converted to once.
template <int DstBytes>
void IndexRow(const TBmpRowConverter& self, const BYTE* src, BYTE* dst, std::int64_t pixels) {
  for (std::int64_t i = 0; i < pixels; ++i, dst += DstBytes) Store<DstBytes>(dst, self.FIndexValues[src[i]]);
}

// Pixels wider than 32 bits: the value's four bytes, the rest of each pixel as it was.
void IndexRowWide(const TBmpRowConverter& self, const BYTE* src, BYTE* dst, std::int64_t pixels) {
  for (std::int64_t i = 0; i < pixels; ++i, dst += self.FDstBytes) Store<4>(dst, self.FIndexValues[src[i]]);
}

void CopyRow(const TBmpRowConverter&, const BYTE* src, BYTE* dst, std::int64_t pixels) {
  std::memcpy(dst, src, std::size_t(pixels));
}

template <int SrcBytes>
void GenericRow(const TBmpRowConverter& self, const BYTE* src, BYTE* dst, std::int64_t pixels) {
  static const TBmpColorTable unused{};  // only 8-bit rows read the table, and they never get here
  ConvertBmpRow(src, SrcBytes, dst, self.FDstBytes, pixels, self.FChannels, unused);
}

}  // namespace

TBmpRowConverter::TBmpRowConverter(std::int32_t SrcBytes, std::int32_t DstBytes, const TVornPixelChannels& Channels,
                                   const TBmpColorTable& Table)
    : FChannels(Channels), FDstBytes(DstBytes) {
  if (SrcBytes == 1) {
    for (std::size_t i = 0; i < Table.size(); ++i) {
      const RGBQUAD& q = Table[i];
      FIndexValues[i] = ARGBToPixel(Channels, 255, q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
  }
  switch (SrcBytes) {
    case 1:
      FRoutine = DstBytes == 1   ? CopyRow
                 : DstBytes == 2 ? IndexRow<2>
                 : DstBytes == 3 ? IndexRow<3>
                 : DstBytes == 4 ? IndexRow<4>
                                 : IndexRowWide;
      FSpecialised = true;
      return;
    case 2: FRoutine = PickFormat<ScalarRow, 2>(Channels, DstBytes); break;
    case 3: FRoutine = VectorRowFor(3, Channels, DstBytes); break;
    case 4: FRoutine = VectorRowFor(4, Channels, DstBytes); break;
    default: break;
  }
  if (!FRoutine && (SrcBytes == 3 || SrcBytes == 4))
    FRoutine = SrcBytes == 3 ? PickFormat<ScalarRow, 3>(Channels, DstBytes) : PickFormat<ScalarRow, 4>(Channels, DstBytes);
  FSpecialised = FRoutine != nullptr;
  if (FRoutine) return;
  switch (SrcBytes) {
    case 2: FRoutine = GenericRow<2>; break;
    case 3: FRoutine = GenericRow<3>; break;
    default: FRoutine = GenericRow<4>; break;
  }
}

namespace {

// Rows are read in blocks of about this many bytes: few reads, and a buffer that stays small
// whatever the picture's size.
constexpr std::int64_t kBlockBytes = 64 * 1024;

}  // namespace

TBmpRowReader::TBmpRowReader(TStream& Stream, std::int64_t RowSize, std::int64_t UsedBytes, std::int64_t CompleteRows,
                             std::int64_t Rows)
    : FStream(Stream), FRowSize(RowSize), FUsedBytes(UsedBytes), FCompleteRows(CompleteRows), FRowsLeft(Rows) {
  // A memory stream's rows are read where they lie. (Once per load, not per row.)
  if (auto* memory = dynamic_cast<TMemoryStream*>(&Stream); memory && CompleteRows > 0 && RowSize > 0) {
    FMemory = static_cast<const BYTE*>(memory->Memory()) + memory->Position();
    return;
  }
  // Whole rows per block while a row fits in one; a longer row is read for its used bytes
  // alone and the rest skipped.
  FBlockRows = RowSize > 0 && RowSize <= kBlockBytes ? std::min(std::max<std::int64_t>(Rows, 1), kBlockBytes / RowSize) : 0;
  const std::int64_t bytes = FBlockRows > 0 ? FBlockRows * RowSize : UsedBytes;
  if (bytes > 0) FBlock = std::make_unique_for_overwrite<BYTE[]>(std::size_t(bytes));
}

void TBmpRowReader::Fill() {
  if (FBlockRows == 0) {
    FStream.ReadBuffer(FBlock.get(), FUsedBytes);
    FStream.Seek(FRowSize - FUsedBytes, soFromCurrent);
    FInBlock = 1;
  } else {
    FInBlock = std::min({FBlockRows, FRowsLeft, FCompleteRows - FIndex});
    FStream.ReadBuffer(FBlock.get(), FInBlock * FRowSize);
  }
  FTaken = 0;
}

const BYTE* TBmpRowReader::Next() {
  if (FIndex >= FCompleteRows || FRowsLeft <= 0) throw EReadError("row beyond the end of the bitmap");
  const BYTE* row;
  if (FMemory) {
    row = FMemory + FIndex * FRowSize;
    FStream.Seek(FRowSize, soFromCurrent);
  } else {
    if (FTaken == FInBlock) Fill();
    row = FBlock.get() + (FBlockRows > 0 ? FTaken * FRowSize : 0);
    ++FTaken;
  }
  ++FIndex;
  --FRowsLeft;
  return row;
}
