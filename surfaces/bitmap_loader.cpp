// Loading pictures (BMP and PNG) into surfaces. The surface keeps its size: the picture is
// written into it bottom-aligned (or, through a device context on palettized surfaces, top-
// aligned), cut to what both have in common. A picture is untrusted input: whatever its header
// claims, the load reads and writes only inside its buffers, allocates at most a bounded block
// of rows (or the part of the picture that lands on the surface), and ends at the first row the
// file does not hold.
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "archive/hcarc.h"
#include "framework/exceptions.h"
#include "framework/last_error.h"
#include "surfaces/detail/bmp_decode.h"
#include "surfaces/detail/bmp_format.h"
#include "surfaces/detail/bmp_rows.h"
#include "surfaces/gen_surface.h"
#include "surfaces/detail/png_picture.h"
#include "surfaces/vorn_log.h"

using namespace vorn;  // the BMP internals

namespace {

constexpr const char* kReadError = "LoadBMP中に、読み込みエラーが発生しました";
constexpr const char* kBadBitmap = "不正なビットマップです";
constexpr const char* kArchiveError = "アーカイブからのビットマップの読み取りに失敗しました";

// A load's failures, their English texts led by the name of the picture's source.
class Report {
 public:
  explicit Report(const std::string& source) : source_(source) {}
  bool Failed(std::string_view japanese, std::string_view english) const {
    LoadFailed(japanese, source_ + ": " + std::string(english));
    return false;
  }
  bool Check(HRESULT hr, std::string_view japanese, std::string_view english) const {
    return LoadCheckResult(hr, japanese, source_ + ": " + std::string(english)) == 0;
  }

 private:
  const std::string& source_;
};

// What the placement needs of a decoded picture, BMP or PNG alike.
struct Picture {
  LONG Width = 0;
  std::int64_t Height = 0;
  bool TopDown = false;
  bool Indexed = false;  // 8-bit indices, which a palettized surface takes as they are
  std::function<std::unique_ptr<TPictureRows>(const TPictureWindow&, bool Indices)> Rows;
};

TVornPixelChannels Bgra() {
  return {ChannelFormatOf(0xFF000000), ChannelFormatOf(0xFF0000), ChannelFormatOf(0xFF00), ChannelFormatOf(0xFF)};
}

// A 16- to 32-bit bitmap as the framework's bitmap object reads it, on a palettized surface: the
// device context maps its colours to the palette. The picture's top-left corner lands on the
// surface's.
bool DrawBmpThroughDeviceContext(TVornGenSurface& surface, TStream& stream, const Report& report) {
  TBmpDib dib;
  const LONG width = LONG(std::min<DWORD>(surface.FDesc.dwWidth, 0x7FFFFFFF));
  const LONG height = LONG(std::min<DWORD>(surface.FDesc.dwHeight, 0x7FFFFFFF));
  if (!ReadBmpForDevice(stream, width, height, dib))
    return report.Failed(kBadBitmap, "the bitmap is damaged or cut short, or its masks describe no colours");
  HDC dc = nullptr;
  if (!report.Check(surface.FSurface->GetDC(&dc), "サーフェスのデバイスコンテキストの取得に失敗しました",
                    "the palettized surface gives no device context"))
    return false;
  if (dib.width > 0 && dib.rows > 0) {
    // The header with its masks after it is the bitmap description the drawing API reads.
    SetDIBitsToDevice(dc, 0, 0, DWORD(dib.width), DWORD(dib.rows), 0, 0, 0, UINT(dib.rows), dib.bits.get(),
                      reinterpret_cast<const BITMAPINFO*>(&dib.info), DIB_RGB_COLORS);
  }
  surface.FSurface->ReleaseDC(dc);
  return true;
}

// Any other picture of colours on a palettized surface: its top-left part that the surface
// shows, as B G R A, drawn through the device context like a 32-bit bitmap. The whole part
// must be there, as the bitmap object wants it.
bool DrawThroughDeviceContext(TVornGenSurface& surface, const Picture& picture, const Report& report) {
  // A width of 0 or less shows nothing (and must not size the buffer).
  const LONG width = LONG(std::clamp<std::int64_t>(picture.Width, 0, std::min<DWORD>(surface.FDesc.dwWidth, 0x7FFFFFFF)));
  const std::int64_t rows = std::min<std::int64_t>(picture.Height, std::min<DWORD>(surface.FDesc.dwHeight, 0x7FFFFFFF));
  std::vector<BYTE> bits;
  try {
    const TPictureWindow window{picture.TopDown ? 0 : picture.Height - rows, rows, width};
    auto source = picture.Rows(window, false);
    const TBmpRowConverter converter(source->SrcBytes, 4, Bgra(), source->Table);
    bits.resize(std::size_t(width) * 4 * std::size_t(rows));
    for (std::int64_t k = 0; k < rows; ++k) {
      const std::int64_t top = picture.TopDown ? k : rows - 1 - k;
      converter.Convert(source->Next(), bits.data() + std::size_t(top) * std::size_t(width) * 4, width);
    }
  } catch (const Exception& e) {
    return report.Failed(kBadBitmap, std::string("the picture cannot be read whole: ") + e.what());
  }
  HDC dc = nullptr;
  if (!report.Check(surface.FSurface->GetDC(&dc), "サーフェスのデバイスコンテキストの取得に失敗しました",
                    "the palettized surface gives no device context"))
    return false;
  if (width > 0 && rows > 0) {
    BITMAPINFO info{};
    info.bmiHeader = {kBmpInfoHeaderSize, width, -LONG(rows), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    SetDIBitsToDevice(dc, 0, 0, DWORD(width), DWORD(rows), 0, 0, 0, UINT(rows), bits.data(), &info, DIB_RGB_COLORS);
  }
  surface.FSurface->ReleaseDC(dc);
  return true;
}

// Pixels of alpha 0 in a B G R A row become the colour key.
void KeyTransparent(const BYTE* src, BYTE* dst, std::int32_t dstBytes, std::int64_t pixels, DWORD key) {
  for (std::int64_t i = 0; i < pixels; ++i)
    if (src[4 * i + 3] == 0) std::memcpy(dst + i * dstBytes, &key, std::size_t(std::min(dstBytes, 4)));
}

// Rows copied (indices into an 8-bit surface) or converted into the surface's format, the
// picture's bottom row on the surface's bottom row.
bool WriteRows(TVornGenSurface& surface, const Picture& picture, std::int32_t dstBytes, const Report& report) {
  // The rows are planned for the surface as described, and those a block holds are read before
  // the lock: when they cover every pixel, the lock says so and a new surface's memory need not
  // be zeroed first. Pixels wider than 32 bits keep their upper bytes, so those never are covered.
  const TBmpRowPlan plan = PlanBmpRows(picture.Width, picture.Height, surface.FDesc, dstBytes);
  std::unique_ptr<TPictureRows> rows;
  bool whole = false;
  try {
    const std::int64_t first = picture.TopDown ? picture.Height - plan.Rows : 0;
    rows = picture.Rows({first, plan.Rows, plan.Pixels}, dstBytes == 1);
    whole = dstBytes <= 4 && plan.Rows == surface.FDesc.dwHeight && plan.Pixels == surface.FDesc.dwWidth &&
            rows->HoldsAll();
  } catch (const Exception& e) {
    return report.Failed(kReadError, std::string("the picture's rows cannot be read: ") + e.what());
  }

  DDSURFACEDESC2 lock{};
  lock.dwSize = kSizeDDSURFACEDESC2;
  const HRESULT locked =
      surface.FSurface->Lock(nullptr, &lock, DDLOCK_WAIT | (whole ? DDLOCK_DISCARDCONTENTS : 0), nullptr);
  // Without the lock nothing is written, and another holder's lock is not ours to undo.
  if (!report.Check(locked, "LoadBMP中にサーフェスがロックできませんでした", "the surface cannot be locked")) return false;

  // Written only inside the lock, whatever it describes; a lock without memory gets nothing.
  const TBmpRowPlan inLock = lock.lpSurface ? PlanBmpRows(picture.Width, picture.Height, lock, dstBytes) : TBmpRowPlan{};
  const std::int64_t rowCount = std::min(plan.Rows, inLock.Rows);
  const std::int64_t pixels = std::min(plan.Pixels, inLock.Pixels);
  const TBmpRowConverter converter(rows->SrcBytes, dstBytes,
                                   {surface.FAlpha, surface.FRed, surface.FGreen, surface.FBlue}, rows->Table);
  const bool key = surface.FTransparentToColorKey && rows->Transparency && rows->SrcBytes == 4 &&
                   surface.FAlpha.Mask == 0 && dstBytes > 1;
  BYTE* const memory = static_cast<BYTE*>(lock.lpSurface);
  bool ok = true;
  try {
    // A top-down picture's rows come top first: its last rows land on the surface's last.
    const std::int64_t count = picture.TopDown ? std::int64_t(plan.Rows) : rowCount;
    for (std::int64_t k = 0; k < count; ++k) {
      const BYTE* row = rows->Next();
      const std::int64_t y = picture.TopDown ? std::int64_t(lock.dwHeight) - plan.Rows + k : lock.dwHeight - 1 - k;
      // A row that shows no pixel (a width of 0 or less) is still read, so a short file is noticed.
      if (pixels <= 0 || y < 0 || y >= std::int64_t(lock.dwHeight) || (picture.TopDown && k < plan.Rows - rowCount))
        continue;
      BYTE* dst = memory + std::intptr_t(y) * lock.lPitch;
      converter.Convert(row, dst, pixels);
      if (key) KeyTransparent(row, dst, dstBytes, pixels, surface.FColorKey);
    }
  } catch (const Exception& e) {
    ok = report.Failed(kReadError, std::string("the picture ends before its last row: ") + e.what());
  }
  return report.Check(surface.FSurface->Unlock(nullptr), "LoadBMP中にサーフェスがアンロックできませんでした",
                      "the surface cannot be unlocked") &&
         ok;
}

bool PlacePicture(TVornGenSurface& surface, const Picture& picture, const Report& report) {
  const std::int32_t dstBytes = BytesPerPixel(surface.FDesc.ddpfPixelFormat);
  if (dstBytes == 1 && !picture.Indexed) return DrawThroughDeviceContext(surface, picture, report);
  return WriteRows(surface, picture, dstBytes, report);
}

bool LoadBmp(TVornGenSurface& surface, TStream& stream, const TBmpHeader& h, const Report& report) {
  const WORD bits = h.Info.biBitCount;
  if (!BmpBitCountKnown(bits)) {
    report.Check(1, "色数が8ビット～32ビットの範囲のビットマップを、LoadBMPには指定してください",
                 "a bitmap of " + std::to_string(bits) + " bits per pixel (BMP files have 1, 2, 4, 8, 16, 24 or 32)");
    return false;
  }
  if (!BmpCompressionKnown(h))
    return report.Failed(kBadBitmap, "BMP compression " + std::to_string(h.Info.biCompression) + " with " +
                                         std::to_string(bits) + " bits per pixel" +
                                         (h.TopDown() ? ", stored top-down," : "") + " is not supported");
  const std::int32_t dstBytes = BytesPerPixel(surface.FDesc.ddpfPixelFormat);
  const bool plainDeep = bits >= 16 && (h.Info.biCompression == BI_RGB || h.Info.biCompression == BI_BITFIELDS) &&
                         h.Info.biSize >= kBmpInfoHeaderSize;
  if (dstBytes == 1 && plainDeep) return DrawBmpThroughDeviceContext(surface, stream, report);

  TBmpColorTable table{};
  try {
    ReadBmpColorTable(stream, h, table);
  } catch (const Exception& e) {
    return report.Failed(kReadError, std::string("the colour table cannot be read: ") + e.what());
  }
  Picture picture{h.Info.biWidth, h.Rows(), h.TopDown(), bits == 8,
                  [&](const TPictureWindow& window, bool) { return MakeBmpRows(stream, h, table, window); }};
  return PlacePicture(surface, picture, report);
}

bool LoadPng(TVornGenSurface& surface, TStream& stream, const Report& report) {
  std::unique_ptr<TPngPicture> png;
  try {
    png = std::make_unique<TPngPicture>(stream);
  } catch (const Exception& e) {
    return report.Failed(kReadError, std::string("the PNG file cannot be read: ") + e.what());
  }
  if (png->TooLarge())
    return report.Failed("PNG画像が大きすぎます(幅と高さは1000000ピクセルまでです)",
                         "the PNG is larger than 1000000 x 1000000 pixels, the limit of the decoder");
  if (!png->Ok()) return report.Failed(kBadBitmap, png->Error());
  Picture picture{png->Width(), png->Height(), true, png->Indexed(),
                  [&](const TPictureWindow& window, bool indices) { return png->Rows(window, indices); }};
  return PlacePicture(surface, picture, report);
}

std::unique_ptr<TFileStream> OpenPictureFile(const std::string& FileName) {
  try {
    return std::make_unique<TFileStream>(FileName, fmOpenRead);
  } catch (const Exception& e) {
    LoadFailed(FileName + "が、見つかりません", "cannot open picture file '" + FileName + "': " + e.what());
    return nullptr;
  }
}

// The entry's bytes, each of the four ways this can fail reported as what it is.
std::unique_ptr<TMemoryStream> OpenArchiveEntry(const std::string& ArchiveName, const std::string& EntryName) {
  const std::string names = "archive '" + ArchiveName + "', entry '" + EntryName + "'";
  std::unique_ptr<TFileStream> file;
  try {
    file = std::make_unique<TFileStream>(ArchiveName, fmOpenRead);
  } catch (const Exception& e) {
    LoadFailed(kArchiveError, "cannot open the archive file (" + names + "): " + e.what());
    return nullptr;
  }
  try {
    THCAHeader header{};
    file->Read(header.data(), std::int64_t(header.size()));
    if (!IsArchiveHeader(header)) {
      LoadFailed(kArchiveError, "the file is not a picture archive (" + names + ")");
      return nullptr;
    }
    file->SetPosition(0);
    const THCADirectory directory = ReadArchiveDirectory(*file);
    const THCAEntry* entry = FindArchiveEntry(directory, EntryName);
    if (!entry || entry->DataOffset == 0) {
      LoadFailed(kArchiveError, "the archive holds no such entry (" + names + ")");
      return nullptr;
    }
    return ReadArchiveEntryData(*file, directory, *entry, vorn::hca::kMaxEntrySize);
  } catch (const Exception& e) {
    LoadFailed(kArchiveError, "the archive is damaged (" + names + "): " + e.what());
    return nullptr;
  }
}

std::string FileSource(const std::string& FileName) { return "picture file '" + FileName + "'"; }
std::string EntrySource(const std::string& ArchiveName, const std::string& EntryName) {
  return "entry '" + EntryName + "' of archive '" + ArchiveName + "'";
}

// A surface of the picture's size, the stream back at the picture's start; null when the
// stream holds no picture whose size can be read.
std::unique_ptr<TVornSurface> SurfaceFor(TVornDisplay* owner, TStream& stream, const std::string& source, DWORD key) {
  std::int32_t width = 0, height = 0;
  if (!VornPictureSize(stream, width, height)) {
    LoadFailed(kBadBitmap, source + ": holds no BMP or PNG picture whose size can be read");
    return nullptr;
  }
  stream.SetPosition(0);
  return std::make_unique<TVornSurface>(owner, width, height, key);
}

}  // namespace

bool TVornGenSurface::LoadFromFile(const std::string& FileName) {
  DetailedLog(FileName + " をサーフェスに読み込みます");
  const auto stream = OpenPictureFile(FileName);
  return stream && LoadPicture(*stream, FileSource(FileName));
}

bool TVornGenSurface::LoadFromArchive(const std::string& ArchiveName, const std::string& EntryName) {
  DetailedLog("アーカイブ " + ArchiveName + " から、サーフェスに " + EntryName + " を読み込みます");
  const auto stream = OpenArchiveEntry(ArchiveName, EntryName);
  return stream && LoadPicture(*stream, EntrySource(ArchiveName, EntryName));
}

bool TVornGenSurface::LoadFromStream(TStream& Stream) { return LoadPicture(Stream, "picture stream"); }

bool TVornGenSurface::LoadPicture(TStream& Stream, const std::string& Source) {
  if (IsLost()) {  // also true without a platform surface; the display reloads it once restored
    VornSetError(Source + ": the surface is lost, nothing was loaded");
    return false;
  }
  const Report report(Source);
  TBmpHeader header;
  TBmpHeaderResult read = TBmpHeaderResult::FileHeaderCut;
  try {
    read = ReadBmpHeader(Stream, header);
  } catch (const Exception&) {
  }
  switch (read) {
    case TBmpHeaderResult::Ok: return LoadBmp(*this, Stream, header, report);
    case TBmpHeaderResult::FileHeaderCut:
      return report.Failed("ビットマップの読みこみ中に、エラーが発生しました", "the file ends within its first 14 bytes");
    case TBmpHeaderResult::InfoHeaderCut: return report.Failed(kReadError, "the BMP file ends inside its info header");
    case TBmpHeaderResult::NotBmp: break;
  }
  std::array<BYTE, kPngSignature.size()> start{};
  try {
    Stream.SetPosition(0);
    Stream.Read(start.data(), std::int64_t(start.size()));
  } catch (const Exception&) {
  }
  if (IsPngSignature(start)) return LoadPng(*this, Stream, report);
  return report.Failed("不正なBMPファイルです", "neither a BMP file (\"BM\") nor a PNG file");
}

bool VornPictureSize(TStream& Stream, std::int32_t& Width, std::int32_t& Height) {
  try {
    Stream.SetPosition(0);
    TBmpHeader header;
    std::int64_t width = 0, height = 0;
    if (ReadBmpHeader(Stream, header) == TBmpHeaderResult::Ok) {
      width = header.Info.biWidth;
      height = header.Rows();
    } else {
      TPngPicture png(Stream);
      if (!png.Ok()) return false;
      width = png.Width();
      height = png.Height();
    }
    if (width <= 0 || height <= 0 || height > 0x7FFFFFFF) return false;
    Width = std::int32_t(width);
    Height = std::int32_t(height);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

std::unique_ptr<TVornSurface> TVornSurface::FromFile(TVornDisplay* AOwner, const std::string& FileName,
                                                     DWORD AColorKey) {
  DetailedLog(FileName + " をサーフェスに読み込みます");
  const auto file = OpenPictureFile(FileName);
  if (!file) return nullptr;
  // Read once into memory, as an archive entry is: the size and then the picture are read from
  // there, and a PNG is decoded where it lies rather than read whole twice.
  TMemoryStream stream;
  try {
    stream.LoadFromStream(*file);
  } catch (const Exception&) {
    stream.Clear();  // an unreadable file holds no picture whose size can be read
  }
  auto surface = SurfaceFor(AOwner, stream, FileSource(FileName), AColorKey);
  if (!surface) return nullptr;
  surface->FFileName = FileName;
  surface->FFromArchive = false;
  surface->LoadPicture(stream, FileSource(FileName));
  return surface;
}

std::unique_ptr<TVornSurface> TVornSurface::FromArchive(TVornDisplay* AOwner, const std::string& ArchiveName,
                                                        const std::string& EntryName, DWORD AColorKey) {
  DetailedLog("アーカイブ " + ArchiveName + " から、サーフェスに " + EntryName + " を読み込みます");
  const auto stream = OpenArchiveEntry(ArchiveName, EntryName);
  if (!stream) return nullptr;
  auto surface = SurfaceFor(AOwner, *stream, EntrySource(ArchiveName, EntryName), AColorKey);
  if (!surface) return nullptr;
  surface->FArchiveName = ArchiveName;
  surface->FEntryName = EntryName;
  surface->FFromArchive = true;
  surface->LoadPicture(*stream, EntrySource(ArchiveName, EntryName));
  return surface;
}
