/// \file
/// The virtual adapter: the machine as the platform objects see it. It describes the desktop and
/// its display modes, the display drivers with their capabilities, video-memory budgets and 3D
/// formats, and holds the backend that shows pictures. Tests build one directly and install it;
/// the SDL backend fills one from the real display. It also injects faults for tests.
/// \ingroup platform
#pragma once

/// \addtogroup platform
/// @{

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/com.h"
#include "platform/dderr.h"
#include "platform/ddraw_records.h"
#include "platform/pixel_buffer.h"

struct IDirectDrawSurface7;

namespace vorn::plat {

class SurfaceImpl;

/// A display mode.
struct DisplayMode {
  DWORD width = 0;         ///< Pixels.
  DWORD height = 0;        ///< Pixels.
  DWORD bitsPerPixel = 0;  ///< 8, 16, 24 or 32.
  DWORD refreshRate = 0;  ///< Hz; 0 = the driver's default.
  /// All fields equal.
  friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

/// One display driver of the adapter.
struct DriverDesc {
  std::optional<GUID> guid;  ///< none for the primary display driver
  std::string description;   ///< What DirectDrawEnumerateA reports as its description.
  std::string name;          ///< What DirectDrawEnumerateA reports as its name.
  DWORD caps = 0;          ///< DDCAPS::dwCaps (DDCAPS_3D, ...)
  DWORD surfaceCaps = 0;   ///< DDCAPS::ddsCaps.dwCaps (DDSCAPS_TEXTURE, ...)
  bool hardware3D = false; ///< Direct3D offers the HAL device
  bool transformAndLighting = false;  ///< ... and the T&L HAL device
  DWORD videoMemory = 0;   ///< bytes of video memory that surfaces can take
};

/// Everything that describes a machine's display.
struct AdapterConfig {
  DisplayMode desktop{1280, 1024, 32, 60};  ///< The desktop's mode.
  std::vector<DisplayMode> modes;  ///< in the order the display lists them
  std::vector<DriverDesc> drivers; ///< the primary display driver first
  std::vector<DDPIXELFORMAT> depthFormats;    ///< in enumeration order
  std::vector<DDPIXELFORMAT> textureFormats;  ///< in enumeration order
};

/// A plausible machine: 1280x1024x32 desktop at 60 Hz, a few modes at 8/16/32 bits, one display
/// driver with 3D hardware (HAL and T&L HAL devices) and 16 MiB of video memory; depth formats
/// Z24+S8 then Z16, Z24, Z32; the common texture formats (5-6-5, X1-5-5-5, 1-5-5-5, 4-4-4-4,
/// X8R8G8B8, A8R8G8B8, PAL8) followed by L8, a du/dv bump format and a FourCC one.
AdapterConfig StandardAdapterConfig();

/// The pixel-format record of a layout.
DDPIXELFORMAT PixelFormatOf(PixelLayout layout);
/// A depth format of zBits bits in all, stencilBits of them stencil (0 for none).
DDPIXELFORMAT DepthFormat(DWORD zBits, DWORD stencilBits);
/// Texture formats that no software surface takes but devices report: luminance (with optional
/// alpha), a bump map and a compressed FourCC format.
DDPIXELFORMAT LuminanceFormat(DWORD luminanceBits, DWORD alphaBits);
/// A du/dv bump-map format.
DDPIXELFORMAT BumpFormat();
/// A compressed format with this FourCC code.
DDPIXELFORMAT FourCCFormat(DWORD fourCC);
/// The FourCC code of four characters, the first in the low byte.
constexpr DWORD MakeFourCC(char a, char b, char c, char d) {
  return DWORD(BYTE(a)) | DWORD(BYTE(b)) << 8 | DWORD(BYTE(c)) << 16 | DWORD(BYTE(d)) << 24;
}
/// The layout a pixel format describes, if the software surfaces support it.
std::optional<PixelLayout> LayoutOf(const DDPIXELFORMAT& format);
/// The layout of a desktop with this many bits per pixel (8, 16, 24, 32).
std::optional<PixelLayout> LayoutForDepth(DWORD bitsPerPixel);

/// The next vertical blank of a display refreshing `refreshRate` times a second (0 = 60) after
/// `now`: blanks fall on whole periods of the steady clock.
std::chrono::steady_clock::time_point NextVerticalBlank(std::chrono::steady_clock::time_point now,
                                                        DWORD refreshRate);

/// Fails chosen calls and pins references, for tests of failure paths.
class FaultInjector {
 public:
  /// The n-th call of the operation from now (1 = the next one) fails with code. Operation names
  /// are the method names ("CreateSurface", "Blt", "Restore", "DirectDrawCreateEx", ...).
  void FailCall(std::string operation, int n, HRESULT code);
  /// DD_OK, or the code of a rule that has come due (which is then used up). Every platform call
  /// asks, so the common case (nothing armed) is decided inline.
  HRESULT Check(std::string_view operation) { return rules_.empty() ? DD_OK : CheckRules(operation); }
  /// Whether any rule is armed, so that Check might fail a call (asking uses nothing up).
  bool Armed() const { return !rules_.empty(); }
  /// Keeps an extra reference until the injector goes, so the owner's release reports it.
  void KeepReference(IUnknown* object);
  /// Disarms every rule and lets go of the kept references.
  void Clear();

 private:
  HRESULT CheckRules(std::string_view operation);

  struct Rule {
    std::string operation;
    int remaining;
    HRESULT code;
  };
  std::vector<Rule> rules_;
  std::vector<ComPtr<IUnknown>> kept_;
};

/// A machine's display as the platform objects see it. Install it with InstallAdapter (or
/// ScopedAdapter) before the display component is created.
/// \note Not thread-safe: use it from the thread that runs the display.
class VirtualAdapter {
 public:
  /// \param config the machine; \param backend what shows pictures (nullptr: the headless one).
  explicit VirtualAdapter(AdapterConfig config, std::shared_ptr<Backend> backend = nullptr);
  ~VirtualAdapter();
  VirtualAdapter(const VirtualAdapter&) = delete;
  VirtualAdapter& operator=(const VirtualAdapter&) = delete;

  /// The machine as configured.
  const AdapterConfig& Config() const { return config_; }
  /// The backend that shows pictures.
  Backend& GetBackend() const { return *backend_; }
  /// The fault injector every platform call of this adapter asks.
  FaultInjector& Faults() { return faults_; }

  /// The display as it is now: the desktop, or the full-screen mode a program has set.
  const DisplayMode& CurrentMode() const { return mode_; }
  /// The pixel layout of the current mode's depth (XRGB8888 for a depth without one).
  PixelLayout CurrentLayout() const;
  /// A program holds the display in full screen.
  bool FullScreen() const { return fullScreen_; }
  /// Sets the current mode (display objects call this).
  void SetMode(const DisplayMode& mode, bool fullScreen);

  /// Video memory of driver `driver` (index into Config().drivers).
  DWORD VideoMemoryFree(std::size_t driver) const;
  /// Takes bytes from the driver's budget; false when fewer are free.
  bool ReserveVideoMemory(std::size_t driver, DWORD bytes);
  /// Gives bytes back to the driver's budget.
  void FreeVideoMemory(std::size_t driver, DWORD bytes);

  /// Which display object holds exclusive access, if any.
  const void* ExclusiveOwner() const { return exclusiveOwner_; }
  /// Records the display object holding exclusive access (nullptr: none).
  void SetExclusiveOwner(const void* owner) { exclusiveOwner_ = owner; }

  /// Loses surfaces as the platform does when another program takes the display: every
  /// surface, or those in video memory only.
  void LoseSurfaces(bool videoMemoryOnly);
  /// Loses one surface (a surface of this layer; others are ignored).
  static void LoseSurface(IDirectDrawSurface7* surface);

  /// For the layer's surfaces: joins the adapter's list.
  void Register(SurfaceImpl* surface);
  /// For the layer's surfaces: leaves the adapter's list.
  void Unregister(SurfaceImpl* surface);
  /// Surfaces alive on this adapter (each holds pixel memory), for tests of leaks.
  std::size_t LiveSurfaces() const { return surfaces_.size(); }

 private:
  AdapterConfig config_;
  std::shared_ptr<Backend> backend_;
  FaultInjector faults_;
  DisplayMode mode_;
  bool fullScreen_ = false;
  std::vector<DWORD> videoUsed_;
  const void* exclusiveOwner_ = nullptr;
  std::vector<SurfaceImpl*> surfaces_;
};

/// The adapter that the entry points (DirectDrawEnumerateA, DirectDrawCreateEx, Direct3DRMCreate,
/// CreateICA) use. Nothing is installed at start; the program or test installs one.
std::shared_ptr<VirtualAdapter> CurrentAdapter();
/// Installs adapter (nullptr: none) and returns the one installed before.
std::shared_ptr<VirtualAdapter> InstallAdapter(std::shared_ptr<VirtualAdapter> adapter);

/// Installs an adapter for a scope and puts the previous one back.
class ScopedAdapter {
 public:
  /// Installs adapter.
  explicit ScopedAdapter(std::shared_ptr<VirtualAdapter> adapter)
      : adapter_(adapter), previous_(InstallAdapter(std::move(adapter))) {}
  ~ScopedAdapter() { InstallAdapter(std::move(previous_)); }
  ScopedAdapter(const ScopedAdapter&) = delete;
  ScopedAdapter& operator=(const ScopedAdapter&) = delete;
  /// The adapter installed.
  VirtualAdapter& operator*() const { return *adapter_; }
  /// The adapter installed.
  VirtualAdapter* operator->() const { return adapter_.get(); }

 private:
  std::shared_ptr<VirtualAdapter> adapter_;
  std::shared_ptr<VirtualAdapter> previous_;
};

}  // namespace vorn::plat

/// @}
