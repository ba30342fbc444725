// The display's palette: the entries it keeps, the palette object of 8-bit desktops, and
// pushing the entries to the screen.
#include "display/vorn.h"
#include "platform/gdi/gdi.h"

namespace {

constexpr BYTE kReadOnly = 0x40;  // D3DPAL_READONLY

// A logical palette of 256 entries, laid out as the drawing interface reads one.
struct TLogPalette256 {
  WORD palVersion = 0x300;
  WORD palNumEntries = 256;
  PALETTEENTRY palPalEntry[256]{};
  const LOGPALETTE* Get() const { return reinterpret_cast<const LOGPALETTE*>(this); }
};
static_assert(offsetof(TLogPalette256, palPalEntry) == offsetof(LOGPALETTE, palPalEntry));

// A context of the screen for the length of a scope.
class ScreenDC {
 public:
  ScreenDC() : dc_(CreateDCA("DISPLAY", nullptr, nullptr, nullptr)) {}
  ~ScreenDC() { DeleteDC(dc_); }
  ScreenDC(const ScreenDC&) = delete;
  ScreenDC& operator=(const ScreenDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

// Selects the palette into dc in the foreground and realises it; the previous palette goes
// back and the palette is deleted, so repeated updates leave no palettes behind.
void RealizeOnce(HDC dc, const TLogPalette256& entries, bool realizeAgain) {
  HPALETTE palette = CreatePalette(entries.Get());
  if (!palette) return;
  HPALETTE previous = SelectPalette(dc, palette, FALSE);
  RealizePalette(dc);
  SelectPalette(dc, previous, FALSE);
  if (realizeAgain) RealizePalette(dc);
  DeleteObject(palette);
}

}  // namespace

void FillPaletteEntries(TVornPaletteEntries& Entries, bool Use3D, bool FullScreen) {
  if (!Use3D) {
    for (PALETTEENTRY& e : Entries) e.peFlags = PC_NOCOLLAPSE;  // the colours stay as they were
  } else if (!FullScreen) {
    ScreenDC screen;
    GetSystemPaletteEntries(screen.Get(), 0, 256, Entries.data());
    for (int i = 0; i < 256; ++i) Entries[i].peFlags = (i < 10 || i > 245) ? kReadOnly : PC_RESERVED;
  } else {
    for (int i = 0; i < 256; ++i) {
      Entries[i] = {BYTE(((i >> 5) & 7) * 255 / 7), BYTE(((i >> 2) & 7) * 255 / 7), BYTE((i & 3) * 255 / 3), kReadOnly};
    }
  }
}

bool TVorn::CreatePalette(IDirectDrawSurface7* primary, IDirectDrawSurface7* back) {
  return CheckResult(DDraw->CreatePalette(DDPCAPS_8BIT, PaletteEntries.data(), Palette.Put(), nullptr),
                     "DirectDrawPaletteの作成に失敗しました", "display: cannot create the palette") == DD_OK &&
         CheckResult(primary->SetPalette(Palette.Get()), "DirectDrawPaletteのFrontBufferへの割り当てに失敗しました",
                     "display: cannot attach the palette to the front buffer") == DD_OK &&
         CheckResult(back->SetPalette(Palette.Get()), "DirectDrawPaletteのBackBufferへの割り当てに失敗しました",
                     "display: cannot attach the palette to the back buffer") == DD_OK;
}

void TVorn::UpdatePalette() {
  if (BitDepth != 8) return;
  if (FullScreen) {
    const HRESULT hr = Palette ? Palette->SetEntries(0, 0, 256, PaletteEntries.data()) : DDERR_NOTPALETTIZED;
    CheckResult(hr, "パレットが更新できませんでした", "display: cannot update the palette");
  } else {
    UpdateWindowSystemPalette();
  }
}

// The system's static colours stay at both ends; the display's entries 10 to 245 fill the rest.
void TVorn::UpdateWindowSystemPalette() {
  TLogPalette256 logical;
  for (PALETTEENTRY& e : logical.palPalEntry) e = {0, 0, 0, PC_NOCOLLAPSE};
  {
    ScreenDC screen;
    RealizeOnce(screen.Get(), logical, true);  // clears the system palette
    GetSystemPaletteEntries(screen.Get(), 0, 256, logical.palPalEntry);
  }
  for (int i = 10; i <= 245; ++i) logical.palPalEntry[i] = PaletteEntries[i];
  ScreenDC window;  // the window's context realises into the same system palette
  RealizeOnce(window.Get(), logical, false);
}
