// Context creation and destruction, object selection and the text-colour state.
#include "platform/gdi/detail/device_context.h"

#include <memory>
#include <string_view>
#include <utility>
#include <unordered_map>
#include <vector>

#include "platform/gdi/detail/surface_dc.h"

using namespace vorn::plat::gdi;

namespace {

using ContextMap = std::unordered_map<HDC, std::unique_ptr<HDC__>>;

// What a new context selects: stock objects, which live as long as the process, looked up once.
struct Defaults {
  Pen* pen = Lookup<Pen>(GetStockObject(BLACK_PEN));
  Brush* brush = Lookup<Brush>(GetStockObject(WHITE_BRUSH));
  Font* font = Lookup<Font>(GetStockObject(SYSTEM_FONT));
  Palette* palette = Lookup<Palette>(GetStockObject(DEFAULT_PALETTE));
};

const Defaults& Stock() {
  static const Defaults defaults;
  return defaults;
}

// Every context ever made, live or given back, and the given-back ones. Programs take and give
// back contexts every frame (a canvas, a colour match): a new context reuses a given-back one
// in place, so after the first frames making one neither allocates nor touches the table. A
// handle names a context only while it is live.
struct ContextTable {
  ContextMap all;
  std::vector<HDC__*> spare;
  // The context last found: a program asks for the one it draws with on every call. Contexts
  // are not freed while the table stands, so it can always be asked whether it is live.
  HDC__* last = nullptr;
};

ContextTable& Table() {
  // The object table and the defaults must outlive the contexts that still select from them at
  // exit: made first, they go last.
  Stock();
  static ContextTable table;
  return table;
}

HDC Make(const vorn::plat::PixelBuffer& buffer, bool display) {
  ContextTable& table = Table();
  if (table.spare.empty()) {
    auto dc = std::make_unique<HDC__>(buffer, display);
    HDC raw = dc.get();
    table.all.emplace(raw, std::move(dc));
    return raw;
  }
  HDC__* dc = table.spare.back();
  table.spare.pop_back();
  std::destroy_at(dc);
  std::construct_at(dc, buffer, display);
  return dc;
}

}  // namespace

// Stock objects are not counted, so the defaults a context starts and ends with need no lookup.
HDC__::HDC__(const vorn::plat::PixelBuffer& buffer, bool isDisplay)
    : target(buffer),
      display(isDisplay),
      pen(Stock().pen),
      brush(Stock().brush),
      font(Stock().font),
      palette(Stock().palette) {}

HDC__::~HDC__() {
  const Defaults& stock = Stock();
  if (pen != stock.pen) Unretain(pen);
  if (brush != stock.brush) Unretain(brush);
  if (font != stock.font) Unretain(font);
  if (palette != stock.palette) Unretain(palette);
}

namespace vorn::plat {

HDC CreateSurfaceDC(const PixelBuffer& buffer) {
  if (!buffer.bits && buffer.width > 0 && buffer.height > 0) return nullptr;
  return Make(buffer, false);
}

HDC CreateDisplayDC() { return Make(PixelBuffer{}, true); }

DrawnRects DestroySurfaceDC(HDC dc) {
  HDC__* given = gdi::LiveDC(dc);
  if (!given) return {};
  // Blank until reused: the objects it selected are let go now, so they can be deleted.
  const DrawnRects drawn = given->target.Drawn();
  std::destroy_at(given);
  std::construct_at(given, PixelBuffer{}, false);
  given->live = false;
  Table().spare.push_back(given);
  return drawn;
}

namespace gdi {

HDC__* LiveDC(HDC dc) {
  if (!dc) return nullptr;
  ContextTable& table = Table();
  if (dc != table.last) {
    const auto it = table.all.find(dc);
    if (it == table.all.end()) return nullptr;
    table.last = it->second.get();
  }
  return table.last->live ? table.last : nullptr;
}

}  // namespace gdi
}  // namespace vorn::plat

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  HDC__* dc = LiveDC(hdc);
  if (!dc) return nullptr;
  if (auto* p = Lookup<Pen>(object)) return dc->Select(dc->pen, p);
  if (auto* b = Lookup<Brush>(object)) return dc->Select(dc->brush, b);
  if (auto* f = Lookup<Font>(object)) return dc->Select(dc->font, f);
  return nullptr;  // palettes go through SelectPalette
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground) {
  HDC__* dc = LiveDC(hdc);
  Palette* p = Lookup<Palette>(palette);
  if (!dc || !p) return nullptr;
  dc->paletteBackground = forceBackground != FALSE;
  return dc->Select(dc->palette, p);
}

namespace {

// Replaces one state field of a live context, returning the old value (or the error value).
template <class T>
T Exchange(HDC hdc, T HDC__::*field, T value, T error) {
  HDC__* dc = LiveDC(hdc);
  return dc ? std::exchange(dc->*field, value) : error;
}

template <class T>
T Read(HDC hdc, T HDC__::*field, T error) {
  const HDC__* dc = LiveDC(hdc);
  return dc ? dc->*field : error;
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF color) {
  return Exchange(dc, &HDC__::textColor, color & 0x00FFFFFF, CLR_INVALID);
}
COLORREF GetTextColor(HDC dc) { return Read(dc, &HDC__::textColor, CLR_INVALID); }

COLORREF SetBkColor(HDC dc, COLORREF color) {
  return Exchange(dc, &HDC__::bkColor, color & 0x00FFFFFF, CLR_INVALID);
}
COLORREF GetBkColor(HDC dc) { return Read(dc, &HDC__::bkColor, CLR_INVALID); }

int SetBkMode(HDC dc, int mode) {
  return mode == OPAQUE || mode == TRANSPARENT ? Exchange(dc, &HDC__::bkMode, mode, 0) : 0;
}
int GetBkMode(HDC dc) { return Read(dc, &HDC__::bkMode, 0); }

HDC CreateDCA(const char* driver, const char*, const char*, const void*) {
  if (!driver || std::string_view(driver) != "DISPLAY") return nullptr;
  return vorn::plat::CreateDisplayDC();
}

BOOL DeleteDC(HDC dc) {
  HDC__* given = vorn::plat::gdi::LiveDC(dc);
  // Only screen contexts are made by CreateDCA; a surface's goes back through its surface.
  if (!given || !given->display) return FALSE;
  vorn::plat::DestroySurfaceDC(dc);
  return TRUE;
}
