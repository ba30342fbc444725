// Test helpers for surface code: a platform surface that records the calls it gets and passes
// them on to a real one, a display with a registry that keeps nothing, and a fixture with a
// headless machine and a per-test log file.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "framework/detail/cp932.h"
#include "surfaces/gen_surface.h"
#include "surfaces/vorn_log.h"
#include "tests/log_reader.h"
#include "tests/surfaces/surface_blt_machine.h"

namespace vorn::test {

struct RecordedBlt {
  RECT dst;
  IDirectDrawSurface7* src;
  RECT srcRect;
  DWORD flags;
  DWORD fx;
};

// Forwards every call to the surface it wraps; records blits, counts locks and context
// requests, and can report a failed unlock.
class SpySurface final : public vorn::plat::RefCounted<IDirectDrawSurface7> {
 public:
  explicit SpySurface(vorn::plat::ComPtr<IDirectDrawSurface7> inner) : inner_(std::move(inner)) {}

  std::vector<RecordedBlt> blts;
  int getDCs = 0;
  int releaseDCs = 0;
  int locks = 0;
  int unlocks = 0;
  HRESULT unlockResult = DD_OK;  // a failure to report after unlocking for real

  HRESULT QueryInterface(REFIID iid, void** object) override { return QueryOwn(iid, object, {&IID_IDirectDrawSurface7}); }
  HRESULT Lock(RECT* r, DDSURFACEDESC2* d, DWORD f, HANDLE e) override {
    ++locks;
    return inner_->Lock(r, d, f, e);
  }
  HRESULT Unlock(RECT* r) override {
    ++unlocks;
    const HRESULT hr = inner_->Unlock(r);
    return FAILED(unlockResult) ? unlockResult : hr;
  }
  HRESULT GetDC(HDC* dc) override {
    ++getDCs;
    return inner_->GetDC(dc);
  }
  HRESULT ReleaseDC(HDC dc) override {
    ++releaseDCs;
    return inner_->ReleaseDC(dc);
  }
  HRESULT Blt(RECT* d, IDirectDrawSurface7* s, RECT* sr, DWORD flags, DDBLTFX* fx) override {
    blts.push_back({d ? *d : RECT{}, s, sr ? *sr : RECT{}, flags, fx ? fx->dwDDFX : 0});
    return inner_->Blt(d, s, sr, flags, fx);
  }
  HRESULT Flip(IDirectDrawSurface7* t, DWORD f) override { return inner_->Flip(t, f); }
  HRESULT SetColorKey(DWORD f, DDCOLORKEY* k) override { return inner_->SetColorKey(f, k); }
  HRESULT GetColorKey(DWORD f, DDCOLORKEY* k) override { return inner_->GetColorKey(f, k); }
  HRESULT GetSurfaceDesc(DDSURFACEDESC2* d) override { return inner_->GetSurfaceDesc(d); }
  HRESULT GetCaps(DDSCAPS2* c) override { return inner_->GetCaps(c); }
  HRESULT GetAttachedSurface(DDSCAPS2* c, IDirectDrawSurface7** s) override { return inner_->GetAttachedSurface(c, s); }
  HRESULT AddAttachedSurface(IDirectDrawSurface7* s) override { return inner_->AddAttachedSurface(s); }
  HRESULT DeleteAttachedSurface(DWORD f, IDirectDrawSurface7* s) override { return inner_->DeleteAttachedSurface(f, s); }
  HRESULT SetClipper(IDirectDrawClipper* c) override { return inner_->SetClipper(c); }
  HRESULT GetClipper(IDirectDrawClipper** c) override { return inner_->GetClipper(c); }
  HRESULT SetPalette(IDirectDrawPalette* p) override { return inner_->SetPalette(p); }
  HRESULT GetPalette(IDirectDrawPalette** p) override { return inner_->GetPalette(p); }
  HRESULT IsLost() override { return inner_->IsLost(); }
  HRESULT Restore() override { return inner_->Restore(); }

  IDirectDrawSurface7* Inner() const { return inner_.Get(); }

 private:
  vorn::plat::ComPtr<IDirectDrawSurface7> inner_;
};

// A display whose registry keeps nothing: enough for surfaces that only read its state.
class TestDisplay : public TVornDisplay {
 public:
  TestDisplay() : TVornDisplay(nullptr) {}
  void RegisterSurface(TVornSurface*) override {}
  void UnregisterSurface(TVornSurface*) override {}
};

// A headless machine with a display object, and the display unit's log in a file of this test.
class SurfaceTest : public ::testing::Test {
 protected:
  SurfaceTest() { EXPECT_EQ(machine_.CreateResult(), DD_OK); }
  void SetUp() override {
    vorn::LogFile = TDebugLogFile(LogName());
    vorn::Switches = TVornLogSwitches{};
    vorn::Switches.HaltOnError = false;
    vorn::Switches.DetailedLog = true;
  }
  void TearDown() override {
    std::remove(vorn::LogFile.Path().c_str());
    vorn::LogFile = TDebugLogFile("vorn.debug");
    vorn::Switches = TVornLogSwitches{};
  }

  // The log's messages as written (CP932), without their numbers; compare them with Cp932().
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const std::string& line : ReadLogLines(vorn::LogFile.Path())) {
      const auto at = line.find(" ... ");
      out.push_back(at == std::string::npos ? line : line.substr(at + 5));
    }
    return out;
  }
  // Starts the log afresh: its next line empties the file, dropping what set-up wrote.
  void ClearLog() {
    std::remove(vorn::LogFile.Path().c_str());
    vorn::LogFile = TDebugLogFile(LogName());
  }
  // Expected messages in the log's encoding.
  static std::vector<std::string> Cp932(std::initializer_list<std::string> utf8) {
    std::vector<std::string> out;
    for (const std::string& m : utf8) out.push_back(vorn::detail::Utf8ToCp932(m));
    return out;
  }
  static std::string LogName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string("vorn-") + info->test_suite_name() + "-" + info->name() + ".debug";
  }

  vorn::plat::ComPtr<IDirectDrawSurface7> Platform(DWORD w, DWORD h, vorn::plat::PixelLayout layout) {
    HRESULT hr = DD_OK;
    vorn::plat::ComPtr<IDirectDrawSurface7> s = machine_.Offscreen(w, h, layout, &hr);
    EXPECT_EQ(hr, DD_OK);
    return s;
  }
  // A wrapper of a new platform surface, optionally behind a spy.
  std::unique_ptr<TVornGenSurface> Wrapper(LONG w, LONG h, vorn::plat::PixelLayout layout, SpySurface** spy = nullptr,
                                           TVornDisplay* owner = nullptr) {
    vorn::plat::ComPtr<IDirectDrawSurface7> s = Platform(DWORD(w), DWORD(h), layout);
    if (spy) {
      *spy = vorn::plat::NewObject<SpySurface>(std::move(s));
      s = vorn::plat::ComPtr<IDirectDrawSurface7>::Adopt(*spy);
    }
    return std::make_unique<TVornGenSurface>(owner, std::move(s), w, h);
  }

  // Raw pixel (x, y) of a surface, read through a lock.
  static DWORD Pixel(IDirectDrawSurface7* s, LONG x, LONG y) {
    DDSURFACEDESC2 d{};
    d.dwSize = kSizeDDSURFACEDESC2;
    EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
    const BYTE* p = static_cast<const BYTE*>(d.lpSurface) + y * d.lPitch;
    const DWORD bytes = d.ddpfPixelFormat.dwRGBBitCount / 8;
    DWORD v = 0;
    for (DWORD b = 0; b < bytes; ++b) v |= DWORD(p[x * bytes + b]) << (8 * b);
    EXPECT_EQ(s->Unlock(nullptr), DD_OK);
    return v;
  }

  HeadlessMachine machine_;
};

}  // namespace vorn::test
