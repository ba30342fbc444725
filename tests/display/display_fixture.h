// A machine and a form for display tests: a headless adapter installed as the current one, and
// a form whose description carries a display component with the detailed log on. The form
// records its handlers and the display's events in a journal; a test may adjust the display's
// properties before the form's creation notification runs (Configure).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/vorn.h"
#include "framework/application.h"
#include "framework/form.h"
#include "platform/adapter.h"
#include "platform/headless/headless_backend.h"

namespace vorn::test {

class TDisplayTestForm : public TForm {
 public:
  using TForm::TForm;
  void Loaded() override;

  void FormCreate(TObject* Sender);
  void FormPaint(TObject* Sender);
  void Vorn1Init(TObject* Sender, bool fNeedChange);
  void Vorn1Restore(TObject* Sender);
  void Vorn1CleanUp(TObject* Sender);
  void Vorn1ChangeDisplayMode(TObject* Sender);
  void Vorn1EnterMenuLoop(TObject* Sender);
  void Vorn1ExitMenuLoop(TObject* Sender);
  void Vorn1Destroy(TObject* Sender);

  TVorn* Vorn1 = nullptr;
};

// Set by the fixture for the form being made.
struct FormSetup {
  std::shared_ptr<vorn::plat::HeadlessBackend> backend;
  std::function<void(TVorn&)> configure;          // after streaming, before the display starts
  std::function<void(TDisplayTestForm&)> onLoaded;  // e.g. a window procedure below the display's
  std::vector<std::string> journal;
};
FormSetup& Shared();

class DisplayTest : public ::testing::Test {
 protected:
  explicit DisplayTest(vorn::plat::AdapterConfig config = vorn::plat::StandardAdapterConfig());
  ~DisplayTest() override;

  // Creates the form (the display starts in its creation notification).
  TDisplayTestForm& MakeForm();
  TVorn& Vorn() { return *form_->Vorn1; }
  void Configure(std::function<void(TVorn&)> f) { Shared().configure = std::move(f); }
  std::vector<std::string>& Journal() { return Shared().journal; }
  // The log's messages (the "debug#NNNNN ... " prefix checked and taken off), in UTF-8's place
  // as CP932 bytes; Cp932 converts expected texts for comparison.
  std::vector<std::string> LogMessages() const;
  static std::vector<std::string> Cp932(const std::vector<std::string>& utf8);
  void ClearLog();
  // The "Caps:" line the adapter's primary driver (or the driver with this identifier) gives.
  static std::string CapsLine(const GUID* driver = nullptr);
  static std::string ModeLine(int w, int h, int depth);
  // The lines of one successful windowed set-up on a 32-bit desktop, with the release lines
  // that follow the first line of every set-up but the first.
  std::vector<std::string> WindowSetUpLines(int w, int h, int depth, const std::string& placement,
                                            const std::vector<std::string>& release = {}) const;
  static std::vector<std::string> ReleaseLines(bool initialized);

  std::shared_ptr<vorn::plat::HeadlessBackend> backend_;
  std::shared_ptr<vorn::plat::VirtualAdapter> adapter_;
  vorn::plat::ScopedAdapter installed_;
  TApplication app_{nullptr};
  TDisplayTestForm* form_ = nullptr;
};

// A program's display on the SDL backend (SDL's dummy driver, whose windows have surfaces to
// read): the application started, the real display's adapter installed, the test form made.
class SdlDisplayProgram {
 public:
  // Without installAdapter the program leaves the adapter to the display component.
  explicit SdlDisplayProgram(const std::string& logName, bool installAdapter = true);
  ~SdlDisplayProgram();
  SdlDisplayProgram(const SdlDisplayProgram&) = delete;
  SdlDisplayProgram& operator=(const SdlDisplayProgram&) = delete;

  TApplication app{nullptr};
  std::shared_ptr<vorn::plat::VirtualAdapter> adapter;
  TDisplayTestForm* form = nullptr;
};
// What an SDL window shows at (x, y) of its client area, as 0x00RRGGBB.
DWORD WindowPixel(HWND window, int x, int y);

inline const std::string kXrgbMasks = "PixelFormat: AMask=00000000 RMask=00FF0000 GMask=0000FF00 BMask=000000FF";

}  // namespace vorn::test
