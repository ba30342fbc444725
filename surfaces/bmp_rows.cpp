#include "surfaces/detail/bmp_rows.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "framework/exceptions.h"
#include "surfaces/detail/bmp_rows_fixed.h"

namespace vorn {

namespace {

using namespace bmp_rows_detail;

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

#if !defined(__x86_64__) && !defined(__i386__)
// Other machines have none of the vector routines.
namespace bmp_rows_detail {
TBmpRowConverter::Routine Ssse3RowFor(std::int32_t, const TVornPixelChannels&, std::int32_t) { return nullptr; }
TBmpRowConverter::Routine Avx2RowFor(std::int32_t, const TVornPixelChannels&, std::int32_t) { return nullptr; }
}  // namespace bmp_rows_detail
#endif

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
    case 3:
    case 4:
      // The widest vectors the machine runs.
      FRoutine = Avx2RowFor(SrcBytes, Channels, DstBytes);
      if (!FRoutine) FRoutine = Ssse3RowFor(SrcBytes, Channels, DstBytes);
      break;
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

// Rows are read in blocks of at most this many bytes: a picture of a common size comes in one
// read (each read costs a system call or two), and the buffer stays bounded whatever the
// picture claims.
constexpr std::int64_t kBlockBytes = 1024 * 1024;

}  // namespace

TBmpRowReader::TBmpRowReader(TStream& Stream, std::int64_t RowSize, std::int64_t UsedBytes, std::int64_t Rows)
    : FStream(Stream), FRowSize(RowSize), FUsedBytes(UsedBytes), FRowsLeft(Rows) {
  if (RowSize <= 0) {  // rows that store nothing are all there
    FCompleteRows = Rows;
    FSizeKnown = true;
    return;
  }
  // Whole rows per block while a row fits in one; their end is found by a short read.
  if (RowSize <= kBlockBytes && !dynamic_cast<TMemoryStream*>(&Stream)) {
    FBlockRows = std::min(std::max<std::int64_t>(Rows, 1), kBlockBytes / RowSize);
    FBlock = std::make_unique_for_overwrite<BYTE[]>(std::size_t(FBlockRows * RowSize));
    return;
  }
  // Memory, or rows longer than a block: how many rows are held comes from the size (once per
  // load, not per row).
  FCompleteRows = std::max<std::int64_t>(Stream.Size() - Stream.Position(), 0) / RowSize;
  FSizeKnown = true;
  if (auto* memory = dynamic_cast<TMemoryStream*>(&Stream); memory && FCompleteRows > 0) {
    // A memory stream's rows are read where they lie.
    FMemory = static_cast<const BYTE*>(memory->Memory()) + memory->Position();
  } else if (UsedBytes > 0) {
    // A longer row is read for its used bytes alone and the rest skipped.
    FBlock = std::make_unique_for_overwrite<BYTE[]>(std::size_t(UsedBytes));
  }
}

void TBmpRowReader::Fill() {
  const std::int64_t wanted = std::min(FBlockRows, FRowsLeft) * FRowSize;
  const std::int64_t got = FStream.Read(FBlock.get(), wanted);
  FInBlock = got / FRowSize;
  FCompleteRows += FInBlock;
  FSizeKnown = got < wanted;
  FTaken = 0;
}

bool TBmpRowReader::HoldsAll() {
  if (FMemory) return FCompleteRows - FIndex >= FRowsLeft;
  if (FBlockRows < FRowsLeft) return false;  // more than a block, or rows read one by one
  if (FTaken == FInBlock && !FSizeKnown) Fill();
  return FInBlock - FTaken >= FRowsLeft;
}

const BYTE* TBmpRowReader::Next() {
  if (FBlockRows > 0 && FTaken == FInBlock && !FSizeKnown && FRowsLeft > 0) Fill();
  if (FIndex >= FCompleteRows || FRowsLeft <= 0) throw EReadError("row beyond the end of the bitmap");
  const BYTE* row = FBlock.get();
  if (FMemory) {
    row = FMemory + FIndex * FRowSize;
    FStream.Seek(FRowSize, soFromCurrent);
  } else if (FBlockRows > 0) {
    row += FTaken++ * FRowSize;
  } else if (FRowSize > 0) {
    FStream.ReadBuffer(FBlock.get(), FUsedBytes);
    FStream.Seek(FRowSize - FUsedBytes, soFromCurrent);
  }
  ++FIndex;
  --FRowsLeft;
  return row;
}

}  // namespace vorn
