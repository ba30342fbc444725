// Machines and expected log lines for the 3D tests of the display: machines with and without
// 3D hardware, the depth-buffer lines of one attempt, the release lines of a display with 3D
// objects, and the part of a set-up's log that the 3D set-up writes.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "surfaces/pixel_format.h"
#include "tests/display/display_fixture.h"

namespace vorn::test {

using Lines = std::vector<std::string>;

inline Lines Concat(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The standard machine with its primary driver's 3D hardware as given.
inline vorn::plat::AdapterConfig Machine(bool hardware3D, bool transformAndLighting) {
  vorn::plat::AdapterConfig c = vorn::plat::StandardAdapterConfig();
  vorn::plat::DriverDesc& d = c.drivers[0];
  d.hardware3D = hardware3D;
  d.transformAndLighting = transformAndLighting;
  d.caps = hardware3D ? DDCAPS_3D : 0;
  d.surfaceCaps = hardware3D ? DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE | DDSCAPS_ZBUFFER : 0;
  return c;
}

inline std::string Hex16(HRESULT code) {
  char text[24];
  std::snprintf(text, sizeof text, "%.16X", static_cast<unsigned>(code));
  return text;
}

inline std::string ErrorLine(const std::string& message, HRESULT code) {
  char text[32];
  std::snprintf(text, sizeof text, "(Error Code(%X))", static_cast<unsigned>(code));
  return message + text;
}

// The lines of a depth buffer made for one device: the format found, the wrapper's masks and
// the success line.
inline Lines DepthLines(DWORD zBits, DWORD stencilBits) {
  const DDPIXELFORMAT f = vorn::plat::DepthFormat(zBits, stencilBits);
  const bool stencil = stencilBits != 0;
  char line[160];
  std::snprintf(line, sizeof line, "列挙された%sのフォーマット...ZDepth=%u SDepth=%u Mask=(Z:%.8X S:%.8X L:%.8X)",
                stencil ? "ステンシルバッファ" : "Zバッファ", f.dwZBufferBitDepth, f.dwStencilBitDepth, f.dwZBitMask,
                f.dwStencilBitMask, f.dwRGBZBitMask);
  return {line, PixelFormatLogLine(ChannelsOf(f)), stencil ? "ステンシルバッファを作成しました" : "Zバッファを作成しました"};
}

// What ReleaseAll writes for a display with the 3D objects named.
struct Released3D {
  bool initialized = true;
  bool viewport = false;
  bool rmDevice = false;
  bool rm = false;  // only while the component is destroyed
  bool depth = true;
  bool device = true;
};

inline Lines ReleaseLines3D(const Released3D& r) {
  Lines lines{"…DirectDraw/3D関連オブジェクトを全て解放します…"};
  auto add = [&](bool when, const char* line) {
    if (when) lines.push_back(line);
  };
  add(r.initialized, "オフスクリーンサーフェスを全て解放しました");
  add(r.viewport, "RM用ViewPortを解放しました");
  add(r.rmDevice, "Direct3DRMDeviceを解放しました");
  add(r.rm, "Direct3DRM3を解放しました");
  add(r.depth, "Zバッファを解放しました");
  for (const char* l : {"Direct3Dを解放しました", "バックバッファを解放しました", "プライマリサーフェスを解放しました",
                        "クリッパーを解放しました"})
    lines.push_back(l);
  add(r.device, "Direct3DDeviceを解放しました");
  lines.push_back("DirectDrawを解放しました");
  lines.push_back("…DirectDraw/3D関連オブジェクト、解放終了しました…");
  return lines;
}

class D3DTest : public DisplayTest {
 protected:
  explicit D3DTest(vorn::plat::AdapterConfig config = vorn::plat::StandardAdapterConfig()) : DisplayTest(std::move(config)) {}

  // Starts the form with Use3D (and whatever configure adds) and empties the log.
  void Start(std::function<void(TVorn&)> configure = nullptr) {
    Configure([configure](TVorn& v) {
      v.Use3D = true;
      if (configure) configure(v);
    });
    MakeForm();
    ClearLog();
  }

  // The lines that the 3D set-up of one ChangeDisplayMode wrote: those after the masks lines
  // of the primary surface and the back buffer, in CP932.
  Lines SetUpLines(bool fullScreen, int w = 320, int h = 240, const std::string& driver = "") {
    ClearLog();
    Vorn().ChangeDisplayMode(fullScreen, w, h, 0, 0, driver);
    Lines all = LogMessages();
    const std::string masks = Cp932({kXrgbMasks})[0];
    for (std::size_t i = 0; i + 1 < all.size(); ++i)
      if (all[i] == masks && all[i + 1] == masks) return Lines(all.begin() + std::ptrdiff_t(i) + 2, all.end());
    ADD_FAILURE() << "no surface lines in the log";
    return all;
  }

  // A camera frame made before the display exists, as an application may make one.
  static vorn::plat::ComPtr<IDirect3DRMFrame3> NewCamera() {
    vorn::plat::ComPtr<IDirect3DRM> first;
    vorn::plat::ComPtr<IDirect3DRM3> rm;
    vorn::plat::ComPtr<IDirect3DRMFrame3> camera;
    EXPECT_EQ(Direct3DRMCreate(first.Put()), DD_OK);
    EXPECT_EQ(first->QueryInterface(IID_IDirect3DRM3, rm.PutVoid()), DD_OK);
    EXPECT_EQ(rm->CreateFrame(nullptr, camera.Put()), DD_OK);
    return camera;
  }
};

}  // namespace vorn::test
