// The row loop of BMP loading: the stored rows read in blocks, and each row converted into the
// surface's pixel format by a routine chosen once per load for the pair (file depth, surface
// format). Every routine stores exactly what ConvertBmpRow (bmp_format.h) stores; the common
// formats get routines with their channel layout fixed at compile time, the others a routine
// that reads it at run time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "framework/streams.h"
#include "surfaces/detail/bmp_format.h"
#include "surfaces/pixel_format.h"

namespace vorn {

// Converts rows of one file depth into one surface format.
class TBmpRowConverter {
 public:
  // SrcBytes 1 to 4 (1: colour-table index, 2: 1-5-5-5 word, 3: B G R, 4: B G R A); DstBytes
  // the surface's bytes per pixel. One byte into one byte copies the indices unchanged.
  TBmpRowConverter(std::int32_t SrcBytes, std::int32_t DstBytes, const TVornPixelChannels& Channels,
                   const TBmpColorTable& Table);

  // Pixels source pixels into the surface row at Dst.
  void Convert(const BYTE* Src, BYTE* Dst, std::int64_t Pixels) const { FRoutine(*this, Src, Dst, Pixels); }
  // Whether a routine with the format fixed at compile time was chosen (for tests).
  bool Specialised() const { return FSpecialised; }

  using Routine = void (*)(const TBmpRowConverter& Self, const BYTE* Src, BYTE* Dst, std::int64_t Pixels);

  // What the routines read besides the row.
  TVornPixelChannels FChannels;
  std::int32_t FDstBytes;
  std::array<DWORD, 256> FIndexValues{};  // 8-bit files: the pixel value of each table entry

 private:
  Routine FRoutine = nullptr;
  bool FSpecialised = false;
};

// Hands out a bitmap's stored rows one after the other, bottom row first, reading them in blocks
// of whole rows (one stream read per block) or, from a memory stream, straight from its memory.
// Only the first UsedBytes of each row are meaningful to the caller. A row the stream does not
// hold whole is never handed out: a block read that comes back short marks the end, so a file's
// size is never asked for (each question costs system calls).
class TBmpRowReader {
 public:
  // The stream stands at the first row; Rows is how many the caller will ask for.
  TBmpRowReader(TStream& Stream, std::int64_t RowSize, std::int64_t UsedBytes, std::int64_t Rows);

  // Whether every row still to be asked for is in memory already: a memory stream's, or a
  // file's that fit in one block, which this reads now. Such rows are handed out without fail.
  bool HoldsAll();

  // The next row; raises EReadError when the stream does not hold it.
  const BYTE* Next();

 private:
  void Fill();

  TStream& FStream;
  std::int64_t FRowSize, FUsedBytes, FRowsLeft;
  std::int64_t FCompleteRows = 0;  // whole rows known to be held; grows as blocks come in
  bool FSizeKnown = false;         // FCompleteRows is final (from memory, the size, or a short read)
  std::int64_t FIndex = 0;         // rows handed out
  const BYTE* FMemory = nullptr;   // a memory stream's bytes at the first row
  std::unique_ptr<BYTE[]> FBlock;
  std::int64_t FBlockRows = 0;  // rows a block holds
  std::int64_t FInBlock = 0, FTaken = 0;
};

}  // namespace vorn
