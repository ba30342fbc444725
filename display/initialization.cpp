// Bringing the display up: the start-up when the form is created, a change of display mode
// (window or full screen), and the two queries the start-up needs.
#include <vector>

#include "display/detail/text_format.h"
#include "display/vorn.h"
#include "framework/application.h"
#include "framework/dialogs.h"
#include "framework/screen.h"
#include "framework/window_api.h"

using vorn::detail::Format;

namespace {

constexpr DWORD kFullScreenCooperation = DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX;
// CollectMode keeps the 256th mode and then ends the enumeration, so a search never sees modes
// listed after it.
constexpr std::size_t kMaxModes = 256;
// Each failure's fixed log text and its English text.
constexpr const char* kCooperationFailed = "協調レベルの設定に失敗しました";
constexpr const char* kCooperationFailedEnglish = "display: cannot set the cooperative level";
constexpr const char* kPrimaryFailed = "プライマリ・サーフェスの作成に失敗しました";
constexpr const char* kPrimaryFailedEnglish = "display: cannot create the primary surface";
constexpr const char* kBackBufferFailed = "バックバッファの作成に失敗しました";
constexpr const char* kBackBufferFailedEnglish = "display: cannot create the back buffer";

// All other fields are zero. A caller that passes flags for a size or a back buffer count must
// fill those fields itself before creating the surface.
DDSURFACEDESC2 SurfaceRequest(DWORD flags, DWORD caps) {
  DDSURFACEDESC2 desc{};
  desc.dwSize = kSizeDDSURFACEDESC2;
  desc.dwFlags = flags;
  desc.ddsCaps.dwCaps = caps;
  return desc;
}

HRESULT CollectMode(DDSURFACEDESC2* mode, LPVOID context) {
  auto& modes = *static_cast<std::vector<DDSURFACEDESC2>*>(context);
  modes.push_back(*mode);
  return modes.size() < kMaxModes ? DDENUMRET_OK : DDENUMRET_CANCEL;
}

// A wanted value of 0 matches anything: the start-up passes a refresh rate of 0 and so accepts a
// mode at whatever rate it is listed.
bool Matches(std::int32_t wanted, DWORD actual) { return wanted == 0 || DWORD(wanted) == actual; }

}  // namespace

// Gives the first request only: SetUpWindow drops the video memory flag and asks again if the
// surface cannot be made. Without 3D, bmtDefault asks for video memory and bmtCompatible for
// system memory; with 3D both follow the kind of device that can be used.
DWORD WindowedBackBufferCaps(TVornBackBufferMemoryType Location, bool Use3D, TD3DOptions Options, bool Hardware3D) {
  constexpr DWORD system = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  constexpr DWORD video = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
  switch (Location) {
    case bmtSystemMemory: return Use3D ? system | DDSCAPS_3DDEVICE : system;
    case bmtVideoMemory: return Use3D ? video | DDSCAPS_3DDEVICE : video;
    case bmtDefault:
    case bmtCompatible:
      if (!Use3D) return Location == bmtDefault ? video : system;
      // A software device draws into system memory, a hardware one into video memory.
      if (Options.Contains(DontUseTnLHAL) && Options.Contains(DontUseHAL)) return system | DDSCAPS_3DDEVICE;
      return (Hardware3D ? video : system) | DDSCAPS_3DDEVICE;
  }
  // Reached by a value that no case names; the 3D flag is then left out even with Use3D.
  return system;
}

// Needs the display object, so a ChangeDisplayMode must have made one before. The enumeration's
// result is not tested: if it lists nothing, the answer is false.
bool TVorn::HasDisplayMode(std::int32_t Width, std::int32_t Height, std::int32_t BitDepth, std::int32_t RefreshRate) {
  if (!DDraw) return false;
  std::vector<DDSURFACEDESC2> modes;
  DDSURFACEDESC2 filter{};
  filter.dwSize = kSizeDDSURFACEDESC2;
  DDraw->EnumDisplayModes(0, &filter, &modes, CollectMode);
  for (const DDSURFACEDESC2& m : modes)
    if (Matches(Width, m.dwWidth) && Matches(Height, m.dwHeight) && Matches(BitDepth, m.ddpfPixelFormat.dwRGBBitCount) &&
        Matches(RefreshRate, m.dwRefreshRate))
      return true;
  return false;
}

// Runs in a fixed order: a small window display first, which supplies the display object for
// HasDisplayMode, then the configured mode, the saved form handler, OnInit, and last the window
// procedure.
void TVorn::OwnerFormCreate(TObject* Sender) {
  TForm& form = OwnerForm();
  WindowHandle = form.Handle();
  // An InitialBitDepth of 0 accepts any desktop depth, and a full-screen start is not checked
  // because it sets its own depth.
  if (AutoDisplayModeInitialize && !InitializeFullScreen && InitialBitDepth != 0 &&
      GetDesktopBitDepth() != InitialBitDepth) {
    MessageDlg(Format("画面モードが不適切です。色数を %d ビットに設定して、起動しなおしてください。", InitialBitDepth),
               mtWarning, TMsgDlgButtons{mbOK}, 0);
    Application.Terminate();  // takes effect in the message loop; the start-up goes on
  }
  ChangeDisplayMode(false, 128, 128, GetDesktopBitDepth(), 0);
  if (AutoDisplayModeInitialize) {
    // Assigned after the call above, which stores its own 128 x 128 window values in these same
    // members.
    ScreenWidth = InitialScreenWidth;
    ScreenHeight = InitialScreenHeight;
    FullScreen = InitializeFullScreen;
    BitDepth = InitialBitDepth;
  }
  if (!FFirstInitPending) return;
  FFirstInitPending = false;

  // Tells OnInit that the configured mode was not attempted here. It stays true without automatic
  // initialisation; with it, a window start gives false, and a full-screen start gives true only
  // when the mode is not listed. In that last case the small window display remains while the
  // members already hold the wanted mode.
  bool needChange = true;
  if (AutoDisplayModeInitialize) needChange = FullScreen && !HasDisplayMode(ScreenWidth, ScreenHeight, BitDepth, 0);
  if (AutoDisplayModeInitialize && !needChange) ChangeDisplayMode(FullScreen, ScreenWidth, ScreenHeight, BitDepth, 0);

  // FInitialized is still false here, so a mode change made by this handler does not raise
  // OnChangeDisplayMode; one made from OnInit does.
  FSavedFormCreate(Sender);
  FInitialized = true;
  OnInit(Sender, needChange);
  FWndProcInstance = MakeObjectInstance([this](TMessage& m) { OwnerWndProc(m); });
  InstallWndProc();
}

// Must run once for each window handle: a second call on the same window would store our own
// procedure as the old one.
void TVorn::InstallWndProc() {
  FOldWndProc = static_cast<WNDPROC>(SetWindowLongA(WindowHandle, GWL_WNDPROC, static_cast<LONG_PTR>(FWndProcInstance)));
}

// Releases the old display and builds the new one in order: driver, surfaces, clipper, palette,
// 3D. For a window, ABitDepth is only logged, ARefreshRate only recorded, and DriverName is not
// used.
void TVorn::ChangeDisplayMode(bool AFullScreen, std::int32_t Width, std::int32_t Height, std::int32_t ABitDepth,
                              std::int32_t ARefreshRate, const std::string& DriverName) {
  DetailedLog(Format("スクリーンモード%d x %d x %d として初期化を開始します", Width, Height, ABitDepth));
  TForm& form = OwnerForm();
  if (AFullScreen) form.Show();
  FBusy = true;
  ReleaseAll();
  // A re-created window gets the window procedure again (once the start-up has installed it).
  if (form.Handle() != WindowHandle) {
    // Updated before InstallWndProc, which works on WindowHandle, as do the cooperative level and
    // the clipper further on.
    WindowHandle = form.Handle();
    if (FWndProcInstance != NullWndProc) InstallWndProc();
  }

  // A failed step stops the set-up (when the failure does not end the program): the later
  // steps need the object that failed. The display then stays busy and empty.
  if (!CreateDriver(AFullScreen, DriverName)) return;

  DDCAPS hardware{};
  DDCAPS emulation{};
  hardware.dwSize = emulation.dwSize = kSizeDDCAPS;
  DDraw->GetCaps(&hardware, &emulation);  // untested: the records keep what the call left
  DetailedLog(Format("Caps:%.16X", hardware.dwCaps));
  const bool driver3D = hardware.dwCaps & DDCAPS_3D;

  // Held locally until the clipper is attached, so a failure before that puts no half-made pair
  // into Primary and BackBuffer.
  vorn::plat::ComPtr<IDirectDrawSurface7> primary;
  vorn::plat::ComPtr<IDirectDrawSurface7> back;
  const bool made = AFullScreen ? SetUpFullScreen(Width, Height, ABitDepth, ARefreshRate, driver3D, primary, back)
                                : SetUpWindow(Width, Height, driver3D, primary, back);
  if (!made || !AttachClipper(primary.Get())) return;

  // Takes the depth the desktop really has: a window asked for at 16 bits on a 32-bit desktop
  // records 32. The palette test below relies on this value.
  BitDepth = GetDesktopBitDepth();
  FullScreen = AFullScreen;
  RefreshRate = ARefreshRate;
  ScreenWidth = Width;
  ScreenHeight = Height;
  Primary = std::make_unique<TVornGenSurface>(this, std::move(primary), Width, Height);
  BackBuffer = std::make_unique<TVornGenSurface>(this, std::move(back), Width, Height);
  FillPaletteEntries(PaletteEntries, Use3D, FullScreen);
  if (BitDepth == 8 && !CreatePalette(Primary->FSurface.Get(), BackBuffer->FSurface.Get())) return;
  // A 3D set-up that makes no device leaves the display usable for 2D work.
  if (Use3D) SetUp3D(Width, Height, AFullScreen);
  // Cleared before the rebuild and the event, so that both run with the display no longer marked
  // busy.
  FBusy = false;
  // Skips both calls of the first start-up: FFirstInitPending is still true in the first, and
  // FInitialized is still false in the second.
  if (!FFirstInitPending && FInitialized) {
    RebuildSurfaces();
    OnChangeDisplayMode(this);
  }
}

// A named driver that cannot be had falls back straight to the default one; the search for a 3D
// card runs only when no name is given.
bool TVorn::CreateDriver(bool AFullScreen, const std::string& DriverName) {
  if (!AFullScreen) {
    DetailedLog("ウィンドウモードで初期化を開始します");
    return CreateDefaultDriver();
  }
  DetailedLog("フルスクリーンで初期化を開始します");
  if (!DriverName.empty()) {
    DetailedLog("指定されたドライバ " + DriverName + " を使用します");
    DDraw = CreateNamedDriver(DriverName);
    if (DDraw) return true;
    DetailedLog("指定されたドライバが見つからなかったので、デフォルトのドライバを使用します");
    return CreateDefaultDriver();
  }
  DetailedLog("デフォルトのドライバを使用します");
  // With 3D a secondary driver with 3D hardware (an accelerator card) is preferred.
  if (Use3D) DirectDrawEnumerateA(FindHardware3DDriver, &DDraw);
  // The search writes DDraw only when it adopts a driver, so an empty pointer here leads to the
  // default one.
  return DDraw || CreateDefaultDriver();
}

bool TVorn::CreateDefaultDriver() {
  if (CheckResult(DirectDrawCreateEx(nullptr, DDraw.PutVoid(), IID_IDirectDraw7, nullptr),
                  "DirectDrawオブジェクトが作成できません", "display: cannot create the DirectDraw object") != DD_OK)
    return false;
  DetailedLog("DirectDrawオブジェクトを作成しました");
  return true;
}

// The order matters: DirectDraw grants a flipping primary surface only at the exclusive level, and
// the surfaces take their size from the mode set before them.
bool TVorn::SetUpFullScreen(std::int32_t Width, std::int32_t Height, std::int32_t ABitDepth, std::int32_t ARefreshRate,
                            bool Driver3D, vorn::plat::ComPtr<IDirectDrawSurface7>& primary,
                            vorn::plat::ComPtr<IDirectDrawSurface7>& back) {
  TForm& form = OwnerForm();
  form.SetBoundsRect(Rect(0, 0, Width, Height));
  if (CheckResult(DDraw->SetCooperativeLevel(WindowHandle, kFullScreenCooperation), kCooperationFailed,
                  kCooperationFailedEnglish) != DD_OK)
    return false;
  if (CheckResult(DDraw->SetDisplayMode(DWORD(Width), DWORD(Height), DWORD(ABitDepth), DWORD(ARefreshRate), 0),
                  Format("画面モード%dx%dx%dの初期化に失敗しました", Width, Height, ABitDepth),
                  Format("display: cannot set the screen mode %dx%dx%d", Width, Height, ABitDepth)) != DD_OK)
    return false;
  // Read after the mode is set, so the new depth counts: at 8 bits 3D hardware is ruled out even
  // if the driver reports it, at 16 bits it is not.
  Hardware3D = Driver3D && GetDesktopBitDepth() > 8;
  DDSURFACEDESC2 desc = SurfaceRequest(DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
                                       DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX |
                                           (Use3D ? DDSCAPS_3DDEVICE : 0));
  desc.dwBackBufferCount = 1;
  if (CheckResult(DDraw->CreateSurface(&desc, primary.Put(), nullptr), kPrimaryFailed, kPrimaryFailedEnglish) != DD_OK)
    return false;
  // The back buffer was made along with the primary surface as one flipping chain, so it is
  // fetched here and not created.
  DDSCAPS2 backCaps{DDSCAPS_BACKBUFFER, 0, 0, {0}};
  if (CheckResult(primary->GetAttachedSurface(&backCaps, back.Put()), kBackBufferFailed, kBackBufferFailedEnglish) !=
      DD_OK)
    return false;
  form.SetWidth(Screen.Width());
  form.SetHeight(Screen.Height());
  BringWindowToTop(WindowHandle);
  return true;
}

// In a window the primary surface is the whole desktop, so the back buffer is a separate
// off-screen surface of the requested size.
bool TVorn::SetUpWindow(std::int32_t Width, std::int32_t Height, bool Driver3D,
                        vorn::plat::ComPtr<IDirectDrawSurface7>& primary, vorn::plat::ComPtr<IDirectDrawSurface7>& back) {
  if (CheckResult(DDraw->SetCooperativeLevel(WindowHandle, DDSCL_NORMAL), kCooperationFailed, kCooperationFailedEnglish) !=
      DD_OK)
    return false;
  // Must come before the back buffer request, which chooses its memory by Hardware3D.
  Hardware3D = Driver3D && GetDesktopBitDepth() > 8;
  DDSURFACEDESC2 primaryDesc = SurfaceRequest(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE);
  if (CheckResult(DDraw->CreateSurface(&primaryDesc, primary.Put(), nullptr), kPrimaryFailed, kPrimaryFailedEnglish) !=
      DD_OK)
    return false;

  DDSURFACEDESC2 desc = SurfaceRequest(DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH,
                                       WindowedBackBufferCaps(BackBufferLocationAtWindowed, Use3D, D3DOptions, Hardware3D));
  desc.dwWidth = DWORD(Width);
  desc.dwHeight = DWORD(Height);
  // For example, a 3D request in video memory becomes one that names no memory at all, leaving the
  // place to the driver. A request for system memory is repeated unchanged.
  if (DDraw->CreateSurface(&desc, back.Put(), nullptr) != DD_OK) {
    // Asked once more without video memory; only this second failure is reported.
    desc.ddsCaps.dwCaps &= ~DDSCAPS_VIDEOMEMORY;
    if (CheckResult(DDraw->CreateSurface(&desc, back.Put(), nullptr), kBackBufferFailed, kBackBufferFailedEnglish) != DD_OK)
      return false;
  }
  // These are the flags of the request that succeeded, not read back from the surface.
  const DWORD caps = desc.ddsCaps.dwCaps;
  DetailedLog(caps & DDSCAPS_VIDEOMEMORY    ? "バックバッファをビデオメモリに配置します"
              : caps & DDSCAPS_SYSTEMMEMORY ? "バックバッファをシステムメモリに配置します"
                                            : "バックバッファをドライバのデフォルトの位置(おそらくビデオメモリ)に配置します");
  return true;
}

// Each step needs the one before, and the chain stops at the first failure. The clipper confines
// drawing on the primary surface to the form's window, and SetUp3D later builds the retained-mode
// device from it.
bool TVorn::AttachClipper(IDirectDrawSurface7* primary) {
  return CheckResult(DDraw->CreateClipper(0, Clipper.Put(), nullptr), "Clipperオブジェクトの作成に失敗しました",
                     "display: cannot create the clipper") == DD_OK &&
         CheckResult(Clipper->SetHWnd(0, WindowHandle), "Clipperのフォームへの割り当てに失敗しました",
                     "display: cannot attach the clipper to the form's window") == DD_OK &&
         CheckResult(primary->SetClipper(Clipper.Get()), "Clipperのプライマリサーフェスへの割り当てに失敗しました",
                     "display: cannot attach the clipper to the primary surface") == DD_OK;
}
