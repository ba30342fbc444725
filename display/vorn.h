// TVorn: the display component of a form. It owns the form's display (display object, primary
// surface, back buffer, clipper, the palette of 8-bit desktops), brings it up when the form is
// created, presents and clears frames, restores lost surfaces when the form repaints and
// releases everything in a fixed order. At run time it takes over the form's OnCreate and
// OnPaint (calling the form's own handlers from its hooks) and subclasses the form's window
// once the display is up.
//
// Display objects come from the platform's current adapter (platform/adapter.h). When the
// component is created with none installed it installs the real display's (SDL); tests
// install a headless one before they create the form.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/events.h"
#include "framework/form.h"
#include "framework/set.h"
#include "framework/string_list.h"
#include "framework/wndproc.h"
#include "platform/d3d.h"
#include "platform/d3drm.h"
#include "surfaces/gen_surface.h"
#include "surfaces/vorn_display.h"
#include "surfaces/vorn_log.h"

enum TD3DOption : std::uint8_t {
  DontUseTnLHAL,
  DontUseHAL,
  DontUseMMX,
  DontUseRGBEmulation,
  MakeZBuffer,
  MakeStencilBuffer
};
using TD3DOptions = TSet<TD3DOption>;

// procedure(Sender: TObject; fNeedChange: Boolean)
using TVornInitEvent = TEvent<TObject*, bool>;

// The registry record of one surface made on a display; it never owns the surface.
struct TVornSurfaceKeeper {
  TVornDisplay* owner;
  TVornSurface* surface;
  std::int32_t ID;
};

// The record of one texture; nothing registers textures yet, so the list stays empty.
struct TextureKeeper {
  TVornSurface* texture;
  std::int32_t ID;
};

using TVornPaletteEntries = std::array<PALETTEENTRY, 256>;

// <X11/X.h> defines DisableScreenSaver as a macro constant, which would swallow the property of
// that name; it is set aside while the class is declared and comes back after it.
#pragma push_macro("DisableScreenSaver")
#undef DisableScreenSaver
class TVorn : public TVornDisplay {
 public:
  // At design time a second display component on the same form is refused.
  explicit TVorn(TComponent* AOwner);
  ~TVorn() override;
  void Loaded() override;

  // Published properties. Writing the plain ones only stores the value for the next use.
  TVornDebugOption DebugOption() const { return FDebugOption; }
  void SetDebugOption(TVornDebugOption Value);
  std::int32_t InitialScreenWidth = 640;
  std::int32_t InitialScreenHeight = 480;
  std::int32_t InitialBitDepth = 0;
  bool InitializeFullScreen = false;
  DWORD BackColor = 0;  // a raw pixel value of the back buffer's format, not a colour
  bool AutoDisplayModeInitialize = true;
  bool DisableScreenSaver() const { return FDisableScreenSaver; }
  void SetDisableScreenSaver(bool Value);
  // With Use3D every initialisation also brings up Direct3D, the fastest device that D3DOptions
  // allow, its depth buffer and (in a window) the Retained Mode device.
  bool Use3D = false;
  TD3DOptions D3DOptions{MakeZBuffer};
  bool VsyncAtWindowed = true;
  TVornBackBufferMemoryType BackBufferLocationAtWindowed = bmtDefault;

  // Published events.
  TVornInitEvent OnInit;
  TNotifyEvent OnRestore;
  TNotifyEvent OnChangeDisplayMode;
  TNotifyEvent OnCleanUp;
  TNotifyEvent OnEnterMenuLoop;
  TNotifyEvent OnExitMenuLoop;
  TNotifyEvent OnDestroy;

  // Public state beyond what surfaces read (TVornDisplay).
  TVornPaletteEntries PaletteEntries{};
  vorn::plat::ComPtr<IDirect3D7> D3D;
  vorn::plat::ComPtr<IDirect3DRM3> D3DRM;
  vorn::plat::ComPtr<IDirect3DRMDevice3> D3DRMDevice;
  vorn::plat::ComPtr<IDirect3DRMViewport2> D3DRMViewport;
  // The camera frame of the Retained Mode viewport. Nothing sets it: assign a frame (for
  // instance made with D3DRM->CreateFrame in OnInit) before a ChangeDisplayMode, and that
  // set-up and every later one in a window make a viewport on it.
  vorn::plat::ComPtr<IDirect3DRMFrame3> Camera;
  std::int32_t DeviceKind = 0;
  bool Hardware3D = false;
  std::unique_ptr<TStringList> Drivers;

  // Initialisation.
  // Releases the display and sets it up again, in a window or full screen.
  // DriverName, one of the texts of Drivers or empty, chooses the driver in full screen.
  void ChangeDisplayMode(bool FullScreen, std::int32_t Width, std::int32_t Height, std::int32_t BitDepth,
                         std::int32_t RefreshRate, const std::string& DriverName = "");
  // True when some display mode matches every nonzero argument.
  bool HasDisplayMode(std::int32_t Width, std::int32_t Height, std::int32_t BitDepth, std::int32_t RefreshRate);

  // Presentation, restore and release.
  void Flip();
  HRESULT Clear();
  void UpdatePalette();
  void RestoreAll();
  void ReleaseAll();

  // Drivers and depth buffers.
  // The display object of the first driver whose text ("description (name)") equals
  // DriverText, compared by its first 255 bytes and with letter case; nil when none is made.
  vorn::plat::ComPtr<IDirectDraw7> CreateNamedDriver(const std::string& DriverText);
  // Attaches a Z (or, with MakeStencilBuffer, stencil) buffer of a format the device type
  // offers to the back buffer, replacing the one of an earlier attempt. False when it cannot be
  // made or attached; true also when D3DOptions ask for no depth buffer.
  bool CreateDepthBuffer(const GUID& DeviceGUID, bool InVideoMemory);

  // Surface registry.
  void RegisterSurface(TVornSurface* Surface) override;
  void UnregisterSurface(TVornSurface* Surface) override;
  // Releases every registered platform surface (before the display object goes), creates them
  // anew on the current display object, restores lost ones; rebuilt and restored surfaces load
  // their pictures again.
  void ReleaseSurfaces();
  void RebuildSurfaces();
  void RestoreSurfaces();

  // The window procedure installed on the owner form's window once the display is up.
  void OwnerWndProc(TMessage& Message);
  void DoEnterMenuLoop();
  void DoExitMenuLoop();

  // The hooks installed as the owner form's OnCreate and OnPaint.
  void OwnerFormCreate(TObject* Sender);
  void OwnerFormPaint(TObject* Sender);

 private:
  TForm& OwnerForm() const;
  void InstallWndProc();
  // Steps of ChangeDisplayMode; each returns false when a failed step stops the set-up.
  bool CreateDefaultDriver();
  bool SetUpFullScreen(std::int32_t Width, std::int32_t Height, std::int32_t BitDepth, std::int32_t RefreshRate,
                       bool Driver3D, vorn::plat::ComPtr<IDirectDrawSurface7>& primary, vorn::plat::ComPtr<IDirectDrawSurface7>& back);
  bool SetUpWindow(std::int32_t Width, std::int32_t Height, bool Driver3D, vorn::plat::ComPtr<IDirectDrawSurface7>& primary,
                   vorn::plat::ComPtr<IDirectDrawSurface7>& back);
  bool AttachClipper(IDirectDrawSurface7* primary);
  bool CreatePalette(IDirectDrawSurface7* primary, IDirectDrawSurface7* back);
  bool CreateDriver(bool AFullScreen, const std::string& DriverName);
  void SetUp3D(std::int32_t Width, std::int32_t Height, bool AFullScreen);
  void UpdateWindowSystemPalette();
  // Drops the records still registered when the display goes (surface_registry.cpp).
  void FreeKeepers();

  TVornDebugOption FDebugOption;
  bool FDisableScreenSaver = true;

  bool FFirstInitPending = false;
  bool FInitialized = false;
  bool FBusy = false;
  bool FDestroying = false;
  bool FSavedScreenSaverActive = false;
  TNotifyEvent FSavedFormCreate;
  TNotifyEvent FSavedFormPaint;
  WNDPROC FOldWndProc = NullWndProc;
  WNDPROC FWndProcInstance = NullWndProc;

  // The depth surface of the latest attempt while it is not (yet) wrapped as DepthBuffer.
  vorn::plat::ComPtr<IDirectDrawSurface7> FDepthSurface;

  std::vector<TVornSurfaceKeeper> FSurfaceKeepers;
  std::vector<TextureKeeper> FTextureKeepers;
  std::int32_t FNextID = 0;
};
#pragma pop_macro("DisableScreenSaver")

// Capabilities of a windowed back buffer for the requested memory; with Use3D the buffer also
// serves a 3D device, in video memory only when a hardware device can use it.
DWORD WindowedBackBufferCaps(TVornBackBufferMemoryType Location, bool Use3D, TD3DOptions Options, bool Hardware3D);
// The palette kept by the display after an initialisation (the colours of the 3D variants come
// from the system palette in a window and from a 3-3-2 cube in full screen).
void FillPaletteEntries(TVornPaletteEntries& Entries, bool Use3D, bool FullScreen);

// DirectDrawEnumerateA callback that fills the display's driver list (context: a TStringList):
// one "description (name)" text per driver, in enumeration order.
BOOL EnumDriverNames(GUID* Guid, const char* Description, const char* Name, LPVOID Context);
// DirectDrawEnumerateA callback (context: the vorn::plat::ComPtr<IDirectDraw7> to fill) that adopts
// the display object of the first secondary driver with 3D hardware.
BOOL FindHardware3DDriver(GUID* Guid, const char* Description, const char* Name, LPVOID Context);
// The driver reports 3D (DDCAPS_3D) and textures (DDSCAPS_TEXTURE) in its own capabilities.
bool HasHardware3D(IDirectDraw7* DD);
// IDirect3D7::EnumZBufferFormats callbacks (context: the DDPIXELFORMAT to fill): the first
// format whose flags are exactly DDPF_ZBUFFER, or exactly DDPF_ZBUFFER | DDPF_STENCILBUFFER.
HRESULT EnumZBufferFormat(DDPIXELFORMAT* Format, LPVOID Context);
HRESULT EnumStencilFormat(DDPIXELFORMAT* Format, LPVOID Context);
