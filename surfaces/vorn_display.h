/// \file
/// The part of the display component that surfaces see: the display's public state they read
/// and the registry calls they make. The display component (display/vorn.h) derives from this
/// class, so surfaces depend on this header only and never on the display folder.
/// \ingroup display
#pragma once

/// \addtogroup display
/// @{

#include <cstdint>
#include <memory>

#include "framework/component.h"
#include "platform/com.h"
#include "platform/d3d.h"
#include "platform/ddraw.h"

/// Memory of the off-screen surfaces that a display makes.
enum TVornSurfaceMemoryType : std::uint8_t {
  smtDefault,  ///< Where the back buffer is: video memory if it is there, else system memory.
  smtCompatible,  ///< In full screen wherever the driver places it; in a window, system memory.
  smtSystemMemory,  ///< System memory.
  /// Video memory (fails when the adapter's budget is spent; the surface then falls back to system
  /// memory).
  smtVideoMemory,
  smtNonLocalVideoMemory  ///< Non-local (AGP) video memory.
};

/// Memory of the back buffer of a windowed display.
/// Without Use3D: bmtDefault and bmtVideoMemory ask for video memory, bmtCompatible and
/// bmtSystemMemory for system memory. With Use3D, bmtDefault and bmtCompatible follow the 3D
/// device: video memory for a hardware device, system memory for a software one.
enum TVornBackBufferMemoryType : std::uint8_t {
  bmtDefault,       ///< Video memory, or as the 3D device needs.
  bmtCompatible,    ///< System memory, or as the 3D device needs.
  bmtSystemMemory,  ///< System memory.
  bmtVideoMemory    ///< Video memory.
};

class TVornGenSurface;
class TVornSurface;

/// The display state that surfaces read and the registry they call; TVorn is the implementation.
class TVornDisplay : public TComponent {
 public:
  /// \param AOwner the owning form.
  explicit TVornDisplay(TComponent* AOwner);
  ~TVornDisplay() override;

  /// Registry of the off-screen surfaces made on this display (released and rebuilt with it).
  virtual void RegisterSurface(TVornSurface* Surface) = 0;
  /// Drops a surface's record; its destructor calls this.
  virtual void UnregisterSurface(TVornSurface* Surface) = 0;

  /// Bits per pixel of the display as the window system reports it now (read afresh each time).
  std::int32_t GetDesktopBitDepth() const;

  /// \name Current display
  /// Written by the display component at each initialisation; read-only for programs.
  /// @{
  bool FullScreen = false;  ///< The display is full screen (exclusive) rather than in a window.
  /// Width of the back buffer in pixels (and of the display mode in full screen).
  std::int32_t ScreenWidth = 0;
  /// Height of the back buffer in pixels (and of the display mode in full screen).
  std::int32_t ScreenHeight = 0;
  std::int32_t BitDepth = 0;  ///< Bits per pixel of the desktop as read back after the last initialisation.
  /// Refresh rate in Hz given to the last initialisation; 0 for the driver's default.
  std::int32_t RefreshRate = 0;
  HWND WindowHandle = NullHWND;  ///< The owner form's window the display is bound to.
  vorn::plat::ComPtr<IDirectDraw7> DDraw;  ///< The display object; nil while released.
  /// Wrappers of the display's own surfaces; each wrapper holds that surface's one reference.
  /// The primary surface (in a window it spans the desktop; the part under the client area shows).
  std::unique_ptr<TVornGenSurface> Primary;
  std::unique_ptr<TVornGenSurface> BackBuffer;  ///< The back buffer: draw the frame here, then Flip.
  /// Z or stencil buffer attached to the back buffer, with Use3D.
  std::unique_ptr<TVornGenSurface> DepthBuffer;
  vorn::plat::ComPtr<IDirectDrawClipper> Clipper;  ///< Bound to WindowHandle and attached to the primary surface.
  vorn::plat::ComPtr<IDirectDrawPalette> Palette;  ///< Exists only while the desktop has 8 bits per pixel.
  vorn::plat::ComPtr<IDirect3DDevice7> D3DDevice;  ///< The Direct3D device, with Use3D.
  bool HardwareAccelerated = false;  ///< A hardware Direct3D device was chosen.
  /// Published by the display component: where new off-screen surfaces go.
  TVornSurfaceMemoryType SurfaceLocation = smtDefault;
  /// @}
};

/// @}
