// The part of the display component that surfaces see: the display's public state they read
// and the registry calls they make. The display component (display/vorn.h) derives from this
// class, so surfaces depend on this header only and never on the display folder.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/component.h"
#include "platform/com.h"
#include "platform/d3d.h"
#include "platform/ddraw.h"

// Memory of the off-screen surfaces that a display makes.
enum TVornSurfaceMemoryType : std::uint8_t {
  smtDefault,
  smtCompatible,
  smtSystemMemory,
  smtVideoMemory,
  smtNonLocalVideoMemory
};

// Memory of the back buffer of a windowed display.
enum TVornBackBufferMemoryType : std::uint8_t { bmtDefault, bmtCompatible, bmtSystemMemory, bmtVideoMemory };

class TVornGenSurface;
class TVornSurface;

class TVornDisplay : public TComponent {
 public:
  explicit TVornDisplay(TComponent* AOwner);
  ~TVornDisplay() override;

  // Registry of the off-screen surfaces made on this display (released and rebuilt with it).
  virtual void RegisterSurface(TVornSurface* Surface) = 0;
  virtual void UnregisterSurface(TVornSurface* Surface) = 0;

  // Bits per pixel of the display as the window system reports it now (read afresh each time).
  std::int32_t GetDesktopBitDepth() const;

  // Public state of the current display; the display component writes it.
  bool FullScreen = false;
  std::int32_t ScreenWidth = 0;
  std::int32_t ScreenHeight = 0;
  std::int32_t BitDepth = 0;
  std::int32_t RefreshRate = 0;
  HWND WindowHandle = NullHWND;
  vorn::plat::ComPtr<IDirectDraw7> DDraw;
  // Wrappers of the display's own surfaces; each wrapper holds that surface's one reference.
  std::unique_ptr<TVornGenSurface> Primary;
  std::unique_ptr<TVornGenSurface> BackBuffer;
  std::unique_ptr<TVornGenSurface> DepthBuffer;
  vorn::plat::ComPtr<IDirectDrawClipper> Clipper;
  vorn::plat::ComPtr<IDirectDrawPalette> Palette;
  vorn::plat::ComPtr<IDirect3DDevice7> D3DDevice;
  bool HardwareAccelerated = false;
  // Published by the display component: where new off-screen surfaces go.
  TVornSurfaceMemoryType SurfaceLocation = smtDefault;
};
