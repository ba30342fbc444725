// Pixel-format members of surfaces: the channel descriptors, pixel values from components, and
// the raw value that the 2D drawing interface stores for a colour.
#include "platform/gdi/gdi.h"
#include "surfaces/gen_surface.h"
#include "surfaces/detail/pixel_read.h"
#include "surfaces/vorn_log.h"

void TVornGenSurface::SetupPixelFormat(const DDPIXELFORMAT& Format) {
  const TVornPixelChannels channels = ChannelsOf(Format);
  FAlpha = channels.FAlpha;
  FRed = channels.FRed;
  FGreen = channels.FGreen;
  FBlue = channels.FBlue;
  DetailedLog(PixelFormatLogLine(channels));
}

DWORD TVornGenSurface::ARGBToPixel(BYTE A, BYTE R, BYTE G, BYTE B) const {
  return ::ARGBToPixel(TVornPixelChannels{FAlpha, FRed, FGreen, FBlue}, A, R, G, B);
}

namespace {

constexpr const char* kNoDC = "ColorMatchに失敗しました、サーフェスのデバイスコンテキストのハンドルが得られません";

// Draws `color` at (0, 0) through the surface's device context; gives the colour that was there.
// False when no context could be had (reported through CheckResult).
bool DrawAtOrigin(IDirectDrawSurface7* surface, COLORREF color, COLORREF* previous) {
  HDC dc = nullptr;
  if (CheckResult(surface->GetDC(&dc), kNoDC, "ColorMatch: cannot get the surface's device context") != DD_OK) return false;
  if (previous) *previous = GetPixel(dc, 0, 0);
  SetPixel(dc, 0, 0, color);
  surface->ReleaseDC(dc);
  return true;
}

}  // namespace

// The value is what the drawing interface itself stores for the colour, read back from the
// surface's memory; the pixel underneath is put back afterwards.
DWORD TVornGenSurface::ColorMatch(TColor Color) {
  if (IsLost()) return 0;
  COLORREF saved = 0;
  if (!DrawAtOrigin(FSurface.Get(), static_cast<COLORREF>(Color), &saved)) return 0;
  DDSURFACEDESC2 desc{};
  desc.dwSize = kSizeDDSURFACEDESC2;
  DWORD value = 0;
  // Only the pixel is locked, and only to be read: a game asks for its colours every frame, and
  // a lock of the whole surface would count as drawing on all of it.
  RECT origin{0, 0, 1, 1};
  if (CheckResult(FSurface->Lock(&origin, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr),
                  "ColorMatchに失敗しました、サーフェスがロックできません", "ColorMatch: cannot lock the surface") == DD_OK) {
    // The low dwRGBBitCount bits of the first word: only the bytes of one pixel are read, so a
    // surface narrower than four bytes is not read past its end.
    const DWORD bits = desc.ddpfPixelFormat.dwRGBBitCount;
    value = vorn::ReadLittleEndian(static_cast<const BYTE*>(desc.lpSurface), bits >= 32 ? 4 : (bits + 7) / 8);
    if (bits < 32) value &= (DWORD(1) << bits) - 1;
    FSurface->Unlock(&origin);
  }
  DrawAtOrigin(FSurface.Get(), saved, nullptr);
  return value;
}
