// Context creation and destruction, object selection and the text-colour state.
#include "platform/gdi/device_context.h"

#include <memory>
#include <utility>
#include <unordered_map>
#include <vector>

#include "platform/gdi/surface_dc.h"

using namespace vorn::plat::gdi;

namespace {

using ContextMap = std::unordered_map<HDC, std::unique_ptr<HDC__>>;

// The live contexts, and the table entries of contexts given back. Programs take and give back
// contexts every frame (a canvas, a colour match): a new context reuses a given-back entry,
// its table node and its object's memory, so after the first frames making one allocates
// nothing. A handle names a context only while it is live.
struct ContextTable {
  ContextMap live;
  std::vector<ContextMap::node_type> spare;
};

ContextTable& Table() {
  // The object table must outlive the contexts that still select from it at exit.
  GetStockObject(WHITE_BRUSH);
  static ContextTable table;
  return table;
}

ContextMap& Contexts() { return Table().live; }

template <class T>
T* Stock(int which) {
  return Lookup<T>(GetStockObject(which));
}

HDC Make(const vorn::plat::PixelBuffer& buffer, bool display) {
  ContextTable& table = Table();
  if (table.spare.empty()) {
    auto dc = std::make_unique<HDC__>(buffer, display);
    HDC raw = dc.get();
    table.live.emplace(raw, std::move(dc));
    return raw;
  }
  ContextMap::node_type node = std::move(table.spare.back());
  table.spare.pop_back();
  HDC__* dc = node.mapped().get();  // the node's key is this address
  std::destroy_at(dc);
  std::construct_at(dc, buffer, display);
  table.live.insert(std::move(node));
  return dc;
}

}  // namespace

HDC__::HDC__(const vorn::plat::PixelBuffer& buffer, bool isDisplay)
    : target(buffer),
      display(isDisplay),
      pen(Stock<Pen>(BLACK_PEN)),
      brush(Stock<Brush>(WHITE_BRUSH)),
      font(Stock<Font>(SYSTEM_FONT)),
      palette(Stock<Palette>(DEFAULT_PALETTE)) {
  for (HGDIOBJ o : {HGDIOBJ(pen), HGDIOBJ(brush), HGDIOBJ(font), HGDIOBJ(palette)}) Retain(o);
}

HDC__::~HDC__() {
  for (HGDIOBJ o : {HGDIOBJ(pen), HGDIOBJ(brush), HGDIOBJ(font), HGDIOBJ(palette)}) Unretain(o);
}

namespace vorn::plat {

HDC CreateSurfaceDC(const PixelBuffer& buffer) {
  if (!buffer.bits && buffer.width > 0 && buffer.height > 0) return nullptr;
  return Make(buffer, false);
}

HDC CreateDisplayDC() { return Make(PixelBuffer{}, true); }

RECT DestroySurfaceDC(HDC dc) {
  ContextTable& table = Table();
  ContextMap::node_type node = table.live.extract(dc);
  if (node.empty()) return {};
  // Blank until reused: the objects it selected are let go now, so they can be deleted.
  HDC__* blank = node.mapped().get();
  const RECT drawn = blank->target.Drawn();
  std::destroy_at(blank);
  std::construct_at(blank, PixelBuffer{}, false);
  table.spare.push_back(std::move(node));
  return drawn;
}

namespace gdi {

HDC__* LiveDC(HDC dc) {
  auto& contexts = Contexts();
  auto it = contexts.find(dc);
  return it == contexts.end() ? nullptr : it->second.get();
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
