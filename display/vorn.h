/// \file
/// TVorn: the display component of a form. It owns the form's display (display object, primary
/// surface, back buffer, clipper, the palette of 8-bit desktops), brings it up when the form is
/// created, presents and clears frames, restores lost surfaces when the form repaints and
/// releases everything in a fixed order. At run time it takes over the form's OnCreate and
/// OnPaint (calling the form's own handlers from its hooks) and subclasses the form's window
/// once the display is up.
///
/// Display objects come from the platform's current adapter (platform/adapter.h). When the
/// component is created with none installed it installs the real display's (SDL); tests
/// install a headless one before they create the form.
/// \ingroup display
#pragma once

/// \addtogroup display
/// @{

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

/// What Direct3D set-up may use and make (TVorn::D3DOptions).
enum TD3DOption : std::uint8_t {
  DontUseTnLHAL,  ///< Skip the transform-and-lighting hardware device.
  DontUseHAL,  ///< Skip the hardware device.
  DontUseMMX,  ///< Skip the MMX software device.
  DontUseRGBEmulation,  ///< Skip the RGB software device.
  MakeZBuffer,  ///< Attach a depth buffer to the back buffer.
  MakeStencilBuffer  ///< Make the depth buffer a depth-and-stencil buffer.
};
/// Set of TD3DOption; the default is {MakeZBuffer}.
using TD3DOptions = TSet<TD3DOption>;

/// Type of TVorn::OnInit: (Sender, fNeedChange). Sender is the form; fNeedChange is true when the
/// requested display mode was not set (AutoDisplayModeInitialize off, or full screen with no
/// such mode), so the handler may choose one and call TVorn::ChangeDisplayMode.
using TVornInitEvent = TEvent<TObject*, bool>;

/// The registry record of one surface made on a display; it never owns the surface.
struct TVornSurfaceKeeper {
  TVornDisplay* owner;  ///< The display the surface was made on.
  TVornSurface* surface;  ///< The registered surface, owned by the application.
  std::int32_t ID;  ///< Number given at registration (0, 1, 2, ... per display), written in the log lines.
};

/// The record of one texture; nothing registers textures yet, so the list stays empty.
struct TextureKeeper {
  TVornSurface* texture;  ///< The texture surface, owned by the application.
  std::int32_t ID;  ///< Number given at registration.
};

/// The 256 entries (red, green, blue, flags) of the palette the display keeps for 8-bit modes.
using TVornPaletteEntries = std::array<PALETTEENTRY, 256>;

/// How full screen shows the picture on a display without a mode of its size.
enum TVornFullScreenFit : std::uint8_t {
  ffWholeScale,  ///< The largest whole scale that fits, centred with black borders (where not even 1x fits,
                 ///< the largest size keeping the aspect ratio).
  ffFiltered,    ///< The largest size keeping the aspect ratio, filtered, centred with black borders.
  ffStretch,     ///< The whole screen, the aspect ratio not kept (nearest neighbour).
};

// <X11/X.h> defines DisableScreenSaver as a macro constant, which would swallow the property of
// that name; it is set aside while the class is declared and comes back after it.
#pragma push_macro("DisableScreenSaver")
#undef DisableScreenSaver
/// The display component: one per form, owning that form's display.
/// Put it on a form (in the form's description, or created with the form as owner). When the form
/// is created it brings the display up (first a 128 x 128 window, then the requested mode) and
/// fires OnInit, where the program makes its surfaces. Each frame the program draws into
/// BackBuffer, then calls Flip and Clear. Lost surfaces are restored on the form's next repaint
/// (OnRestore); ChangeDisplayMode rebuilds every registered surface.
/// Platform failures go to the display's CheckResult with a fixed message: logged to "vorn.debug"
/// with ddoDebugMessage, and the program halts when DebugOption holds ddoHaltOnError (the default).
/// \note Use it only from the thread that runs the form's message loop. Surfaces the program makes
/// belong to the program and must be freed (in OnDestroy at the latest) before the display goes.
class TVorn : public TVornDisplay {
 public:
  /// At design time a second display component on the same form is refused.
  /// \param AOwner the form; the component installs its hooks on it and enumerates the drivers into
  /// Drivers.
  /// \throws Exception at design time when the form already has a display component.
  explicit TVorn(TComponent* AOwner);
  /// Puts the screen saver back, fires OnDestroy, releases every platform object in a fixed order
  /// and restores the form's window procedure.
  ~TVorn() override;
  /// Applies DisableScreenSaver and WindowScale (at run time) and DebugOption once the description is read.
  void Loaded() override;

  /// \name Published properties
  /// Stored with the form's description. Writing the plain fields only stores the value for the
  /// next initialisation; DebugOption and DisableScreenSaver apply at once.
  /// @{

  /// Log and halt switches of the display unit; the default is {ddoHaltOnError}.
  TVornDebugOption DebugOption() const { return FDebugOption; }
  /// Stores the switches and applies them to the display unit at once (they are process-wide,
  /// shared by every TVorn).
  void SetDebugOption(TVornDebugOption Value);
  std::int32_t InitialScreenWidth = 640;  ///< Width in pixels requested at start-up.
  std::int32_t InitialScreenHeight = 480;  ///< Height in pixels requested at start-up.
  std::int32_t InitialBitDepth = 0;  ///< Bits per pixel requested at start-up; 0 asks for none.
  bool InitializeFullScreen = false;  ///< Start in full screen instead of a window.
  /// The raw pixel value, in the back buffer's format, that Clear fills with; not an RGB
  /// colour. Take it from TVornGenSurface::ColorMatch or ReadPixel.
  DWORD BackColor = 0;
  /// Set the requested mode at start-up; when off, OnInit gets fNeedChange true.
  bool AutoDisplayModeInitialize = true;
  /// Whether the system screen saver is switched off while the component lives (default true).
  bool DisableScreenSaver() const { return FDisableScreenSaver; }
  /// Applies the value at once at run time: false puts the saved screen-saver state back.
  void SetDisableScreenSaver(bool Value);
  /// With Use3D every initialisation also brings up Direct3D, the fastest device that D3DOptions
  /// allow, its depth buffer and (in a window) the Retained Mode device.
  bool Use3D = false;
  TD3DOptions D3DOptions{MakeZBuffer};  ///< Devices to skip and depth buffer to make when Use3D is set.
  /// In a window, Flip presents at the vertical blank: the display's real one where the window
  /// system gives it (X's Present extension), else a wait timed from the refresh rate.
  bool VsyncAtWindowed = true;
  /// The window's pixel scale: each pixel the program draws an exact N x N block of the window;
  /// 0 (the default) takes the desktop's scale factor (1 on a 96-DPI desktop). Never larger than
  /// fits on the desktop. The client size, surfaces and mouse positions stay in program pixels.
  std::int32_t WindowScale() const { return FWindowScale; }
  /// Stores the scale and, once the form has its window, applies it at once.
  void SetWindowScale(std::int32_t Value);
  /// How full screen shows the picture where the display has no mode of its size.
  TVornFullScreenFit FullScreenFit = ffWholeScale;
  /// Memory of the back buffer in a window.
  TVornBackBufferMemoryType BackBufferLocationAtWindowed = bmtDefault;

  /// @}

  /// \name Published events
  /// Each is called only when assigned; notify events pass the component as Sender.
  /// @{

  /// Once, when the form is created: after the first initialisation and the form's own OnCreate.
  /// The place to create surfaces and load pictures.
  TVornInitEvent OnInit;
  TNotifyEvent OnRestore;  ///< After a repaint of the active form restored lost surfaces and the palette.
  /// At the end of every ChangeDisplayMode after start-up, once registered surfaces are rebuilt.
  TNotifyEvent OnChangeDisplayMode;
  TNotifyEvent OnCleanUp;  ///< In ReleaseAll after start-up, once registered surfaces are released.
  TNotifyEvent OnEnterMenuLoop;  ///< When the form's window enters a menu loop.
  TNotifyEvent OnExitMenuLoop;  ///< When the form's window leaves a menu loop.
  /// During destruction, before any display object is released: free the program's surfaces here.
  TNotifyEvent OnDestroy;

  /// @}

  /// \name Display state
  /// Beyond what surfaces read (TVornDisplay). Written by the display; nil while released.
  /// @{

  /// The palette the display keeps and pushes to the screen in 8-bit modes (UpdatePalette).
  TVornPaletteEntries PaletteEntries{};
  vorn::plat::ComPtr<IDirect3D7> D3D;  ///< Direct3D object, with Use3D.
  vorn::plat::ComPtr<IDirect3DRM3> D3DRM;  ///< Retained Mode object, with Use3D.
  vorn::plat::ComPtr<IDirect3DRMDevice3> D3DRMDevice;  ///< Retained Mode device, with Use3D in a window.
  vorn::plat::ComPtr<IDirect3DRMViewport2> D3DRMViewport;  ///< Viewport on Camera, when Camera is set.
  /// The camera frame of the Retained Mode viewport. Nothing sets it: assign a frame (for
  /// instance made with D3DRM->CreateFrame in OnInit) before a ChangeDisplayMode, and that
  /// set-up and every later one in a window make a viewport on it.
  vorn::plat::ComPtr<IDirect3DRMFrame3> Camera;
  /// The chosen Direct3D device: 0 T&L hardware, 1 hardware, 2 MMX, 3 RGB, 4 ramp, 5 reference;
  /// written only when a device is made.
  std::int32_t DeviceKind = 0;
  /// The driver reports 3D hardware and the desktop has more than 8 bits per pixel.
  bool Hardware3D = false;
  /// One text per display driver, "description (name)", in enumeration order; filled at creation.
  std::unique_ptr<TStringList> Drivers;

  /// @}

  /// Releases the display and sets it up again, in a window or full screen. Fires OnCleanUp,
  /// rebuilds and reloads every registered surface and fires OnChangeDisplayMode. Failures are
  /// reported through CheckResult; the display may then be left partly set up.
  /// \param FullScreen full screen (exclusive) instead of a window.
  /// \param Width, Height size of the back buffer in pixels (and of the mode in full screen).
  /// \param BitDepth bits per pixel of the full-screen mode.
  /// \param RefreshRate refresh rate in Hz of the full-screen mode; 0 for the driver's default.
  /// \param DriverName in full screen, one of the texts of Drivers that chooses the driver, or
  /// empty for the default driver.
  void ChangeDisplayMode(bool FullScreen, std::int32_t Width, std::int32_t Height, std::int32_t BitDepth,
                         std::int32_t RefreshRate, const std::string& DriverName = "");
  /// True when some display mode matches every nonzero argument.
  bool HasDisplayMode(std::int32_t Width, std::int32_t Height, std::int32_t BitDepth, std::int32_t RefreshRate);

  /// Presents the back buffer: a flip in full screen; in a window (or when the flip fails) a
  /// stretched blit onto the form's client area, after the vertical blank with VsyncAtWindowed. Never
  /// restores lost surfaces; nothing shows until the next repaint restores them.
  void Flip();
  /// Fills the whole back buffer with BackColor.
  /// \return the platform result of the fill, DD_OK (0) on success.
  HRESULT Clear();
  /// Pushes PaletteEntries to the screen in 8-bit modes; does nothing otherwise.
  void UpdatePalette();
  /// Restores the display's own surfaces, then the registered ones (which reload their pictures).
  void RestoreAll();
  /// Releases every display and 3D object and the registered platform surfaces in a fixed order
  /// (OnCleanUp after start-up); nonzero reference counts left are reported through CheckResult.
  void ReleaseAll();

  /// The display object of the first driver whose text ("description (name)") equals
  /// DriverText, compared by its first 255 bytes and with letter case; nil when none is made.
  vorn::plat::ComPtr<IDirectDraw7> CreateNamedDriver(const std::string& DriverText);
  /// Attaches a Z (or, with MakeStencilBuffer, stencil) buffer of a format the device type
  /// offers to the back buffer, replacing the one of an earlier attempt. False when it cannot be
  /// made or attached; true also when D3DOptions ask for no depth buffer.
  bool CreateDepthBuffer(const GUID& DeviceGUID, bool InVideoMemory);

  /// Records a surface made on this display (TVornSurface does this itself) and gives it an ID.
  void RegisterSurface(TVornSurface* Surface) override;
  /// Drops the surface's record (TVornSurface's destructor does this).
  void UnregisterSurface(TVornSurface* Surface) override;
  /// Releases the platform surface of every registered surface, before the display object goes
  /// (ChangeDisplayMode then rebuilds them with RebuildSurfaces).
  void ReleaseSurfaces();
  /// Creates every registered surface anew on the current display object and reloads its picture.
  void RebuildSurfaces();
  /// Restores lost registered surfaces and reloads their pictures.
  void RestoreSurfaces();

  /// The window procedure installed on the owner form's window once the display is up.
  void OwnerWndProc(TMessage& Message);
  /// Called on WM_ENTERMENULOOP before OnEnterMenuLoop: makes the system-drawn menu visible (in
  /// full screen the form first covers the screen).
  void DoEnterMenuLoop();
  /// Called on WM_EXITMENULOOP before OnExitMenuLoop; does nothing itself.
  void DoExitMenuLoop();

  /// The hooks installed as the owner form's OnCreate and OnPaint.
  /// Installed as the form's OnCreate: sets the display up, calls the form's own handler, fires OnInit.
  void OwnerFormCreate(TObject* Sender);
  /// Installed as the form's OnPaint: when the form is active, calls the form's own handler, then
  /// restores lost surfaces and the palette and fires OnRestore.
  void OwnerFormPaint(TObject* Sender);

 private:
  TForm& OwnerForm() const;
  void InstallWndProc();
  /// Steps of ChangeDisplayMode; each returns false when a failed step stops the set-up.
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
  /// Drops the records still registered when the display goes (surface_registry.cpp).
  void FreeKeepers();

  TVornDebugOption FDebugOption;
  bool FDisableScreenSaver = true;
  std::int32_t FWindowScale = 0;

  bool FFirstInitPending = false;
  bool FInitialized = false;
  bool FBusy = false;
  bool FDestroying = false;
  bool FSavedScreenSaverActive = false;
  TNotifyEvent FSavedFormCreate;
  TNotifyEvent FSavedFormPaint;
  WNDPROC FOldWndProc = NullWndProc;
  WNDPROC FWndProcInstance = NullWndProc;

  /// The depth surface of the latest attempt while it is not (yet) wrapped as DepthBuffer.
  vorn::plat::ComPtr<IDirectDrawSurface7> FDepthSurface;

  std::vector<TVornSurfaceKeeper> FSurfaceKeepers;
  std::vector<TextureKeeper> FTextureKeepers;
  std::int32_t FNextID = 0;
};
#pragma pop_macro("DisableScreenSaver")

/// Capabilities of a windowed back buffer for the requested memory; with Use3D the buffer also
/// serves a 3D device, in video memory only when a hardware device can use it.
DWORD WindowedBackBufferCaps(TVornBackBufferMemoryType Location, bool Use3D, TD3DOptions Options, bool Hardware3D);
/// The palette kept by the display after an initialisation (the colours of the 3D variants come
/// from the system palette in a window and from a 3-3-2 cube in full screen).
void FillPaletteEntries(TVornPaletteEntries& Entries, bool Use3D, bool FullScreen);

/// DirectDrawEnumerateA callback that fills the display's driver list (context: a TStringList):
/// one "description (name)" text per driver, in enumeration order.
BOOL EnumDriverNames(GUID* Guid, const char* Description, const char* Name, LPVOID Context);
/// DirectDrawEnumerateA callback (context: the vorn::plat::ComPtr<IDirectDraw7> to fill) that adopts
/// the display object of the first secondary driver with 3D hardware.
BOOL FindHardware3DDriver(GUID* Guid, const char* Description, const char* Name, LPVOID Context);
/// The driver reports 3D (DDCAPS_3D) and textures (DDSCAPS_TEXTURE) in its own capabilities.
bool HasHardware3D(IDirectDraw7* DD);
/// IDirect3D7::EnumZBufferFormats callback (context: the DDPIXELFORMAT to fill): keeps the
/// first format whose flags are exactly DDPF_ZBUFFER.
HRESULT EnumZBufferFormat(DDPIXELFORMAT* Format, LPVOID Context);
/// As EnumZBufferFormat, for the first format whose flags are exactly
/// DDPF_ZBUFFER | DDPF_STENCILBUFFER.
HRESULT EnumStencilFormat(DDPIXELFORMAT* Format, LPVOID Context);

/// @}
