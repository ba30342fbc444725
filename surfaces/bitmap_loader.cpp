// Loading BMP pictures into surfaces. The surface keeps its size: the picture is written into
// it bottom-aligned (or, through a device context on palettized surfaces, top-aligned), cut to
// what both have in common. A bitmap is untrusted input: whatever its header claims, the load
// reads and writes only inside its buffers, allocates at most a bounded block of rows (or a
// surface row when one row is longer), and ends at the first row the file does not hold.
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "archive/hcarc.h"
#include "framework/exceptions.h"
#include "surfaces/bmp_format.h"
#include "surfaces/bmp_rows.h"
#include "surfaces/gen_surface.h"
#include "surfaces/vorn_log.h"

namespace {

constexpr const char* kReadError = "LoadBMP中に、読み込みエラーが発生しました";

// A 16- to 32-bit picture on a palettized surface: the device context maps its colours to the
// palette. The picture's top-left corner lands on the surface's.
void LoadThroughDeviceContext(TVornGenSurface& surface, TStream& stream) {
  TBmpDib dib;
  const LONG width = LONG(std::min<DWORD>(surface.FDesc.dwWidth, 0x7FFFFFFF));
  const LONG height = LONG(std::min<DWORD>(surface.FDesc.dwHeight, 0x7FFFFFFF));
  if (!ReadBmpForDevice(stream, width, height, dib)) {
    DebugLog("不正なビットマップです");
    return;
  }
  HDC dc = nullptr;
  const HRESULT hr = surface.FSurface->GetDC(&dc);
  CheckResult(hr, "サーフェスのデバイスコンテキストの取得に失敗しました");
  if (FAILED(hr)) return;
  if (dib.width > 0 && dib.rows > 0) {
    // The header with its masks after it is the bitmap description the drawing API reads.
    SetDIBitsToDevice(dc, 0, 0, DWORD(dib.width), DWORD(dib.rows), 0, 0, 0, UINT(dib.rows), dib.bits.get(),
                      reinterpret_cast<const BITMAPINFO*>(&dib.info), DIB_RGB_COLORS);
  }
  surface.FSurface->ReleaseDC(dc);
}

// Rows copied (8-bit into 8-bit) or converted into the surface's format, bottom row first.
void LoadRows(TVornGenSurface& surface, TStream& stream, const TBmpFileHeader& file, const BITMAPINFOHEADER& info,
              std::int32_t dstBytes) {
  // Only indices look colours up. The table is read as far as the file holds it: a picture
  // without one (24 bits) may end before offset 1078.
  TBmpColorTable table{};
  const std::int32_t srcBytes = info.biBitCount / 8;
  try {
    if (srcBytes == 1) stream.Read(table.data(), std::int64_t(sizeof table));
    // Seeking a file costs a system call even when it goes nowhere.
    if (stream.Position() != std::int64_t(file.bfOffBits)) stream.SetPosition(file.bfOffBits);
  } catch (const Exception&) {
    DebugLog(kReadError);
    return;
  }

  // The rows are planned for the surface as described, and those a block holds are read before
  // the lock: when they cover every pixel, the lock says so and a new surface's memory need not
  // be zeroed first. Pixels wider than 32 bits keep their upper bytes, so those never are covered.
  const TBmpRowPlan plan = PlanBmpRows(info, surface.FDesc, dstBytes);
  std::optional<TBmpRowReader> rows;
  bool whole = false;
  try {
    rows.emplace(stream, plan.RowSize, plan.Pixels * srcBytes, plan.Rows);
    whole = dstBytes <= 4 && plan.Rows == surface.FDesc.dwHeight && plan.Pixels == surface.FDesc.dwWidth &&
            rows->HoldsAll();
  } catch (const Exception&) {
    DebugLog(kReadError);
    return;
  }

  DDSURFACEDESC2 lock{};
  lock.dwSize = kSizeDDSURFACEDESC2;
  const HRESULT locked =
      surface.FSurface->Lock(nullptr, &lock, DDLOCK_WAIT | (whole ? DDLOCK_DISCARDCONTENTS : 0), nullptr);
  CheckResult(locked, "LoadBMP中にサーフェスがロックできませんでした");
  // Without the lock nothing is written, and another holder's lock is not ours to undo.
  if (FAILED(locked)) return;

  // Written only inside the lock, whatever it describes; a lock without memory gets nothing.
  const TBmpRowPlan inLock = lock.lpSurface ? PlanBmpRows(info, lock, dstBytes) : TBmpRowPlan{};
  const DWORD rowCount = std::min(plan.Rows, inLock.Rows);
  const std::int64_t pixels = std::min(plan.Pixels, inLock.Pixels);
  const TBmpRowConverter converter(srcBytes, dstBytes, {surface.FAlpha, surface.FRed, surface.FGreen, surface.FBlue},
                                   table);
  BYTE* const bottom = static_cast<BYTE*>(lock.lpSurface);
  try {
    for (DWORD i = 0; i < rowCount; ++i) {
      const BYTE* row = rows->Next();
      // A row that shows no pixel (a width of 0 or less) is still read, so a short file is noticed.
      if (pixels > 0) converter.Convert(row, bottom + std::intptr_t(lock.dwHeight - 1 - i) * lock.lPitch, pixels);
    }
  } catch (const Exception&) {
    DebugLog(kReadError);
  }
  CheckResult(surface.FSurface->Unlock(nullptr), "LoadBMP中にサーフェスがアンロックできませんでした");
}

}  // namespace

void TVornGenSurface::LoadFromFile(const std::string& FileName) {
  DetailedLog(FileName + " をサーフェスに読み込みます");
  std::unique_ptr<TFileStream> stream;
  try {
    stream = std::make_unique<TFileStream>(FileName, fmOpenRead);
  } catch (const Exception&) {
    DebugLog(FileName + "が、見つかりません");
    return;
  }
  LoadFromStream(*stream);
}

void TVornGenSurface::LoadFromArchive(const std::string& ArchiveName, const std::string& EntryName) {
  DetailedLog("アーカイブ " + ArchiveName + " から、サーフェスに " + EntryName + " を読み込みます");
  std::unique_ptr<TMemoryStream> stream;
  try {
    stream = LoadArchiveEntry(ArchiveName, EntryName);
  } catch (const Exception&) {
    DebugLog("アーカイブからのビットマップの読み取りに失敗しました");
    return;
  }
  LoadFromStream(*stream);
}

void TVornGenSurface::LoadFromStream(TStream& Stream) {
  if (IsLost()) return;  // also true without a platform surface

  std::array<BYTE, kBmpFileHeaderSize> fileRaw;
  try {
    Stream.ReadBuffer(fileRaw.data(), std::int64_t(fileRaw.size()));
  } catch (const Exception&) {
    DebugLog("ビットマップの読みこみ中に、エラーが発生しました");
    return;
  }
  const TBmpFileHeader file = ParseBmpFileHeader(fileRaw);
  if (file.bfType != kBmpSignature) {
    DebugLog("不正なBMPファイルです");
    return;
  }
  std::array<BYTE, kBmpInfoHeaderSize> infoRaw;
  try {
    Stream.ReadBuffer(infoRaw.data(), std::int64_t(infoRaw.size()));
  } catch (const Exception&) {
    DebugLog(kReadError);
    return;
  }
  const BITMAPINFOHEADER info = ParseBmpInfoHeader(infoRaw);
  if (info.biBitCount < 8 || info.biBitCount > 32) {
    CheckResult(1, "色数が8ビット～32ビットの範囲のビットマップを、LoadBMPには指定してください");
    return;
  }

  const std::int32_t dstBytes = BytesPerPixel(FDesc.ddpfPixelFormat);
  const std::int32_t srcBytes = info.biBitCount / 8;
  if (dstBytes == 1 && srcBytes > 1) {
    LoadThroughDeviceContext(*this, Stream);
  } else {
    LoadRows(*this, Stream, file, info, dstBytes);
  }
}
