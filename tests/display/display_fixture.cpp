/*
 * Gives display tests a machine, a form and a log of their own, and reads back what happened. The
 * form class registers itself with a textual description before any test runs; while such a form
 * loads, it takes its backend and hooks from one process-wide setup object, and its handlers
 * append to the journal kept there. The test fixture replaces that object and the log file when a
 * test starts and again when it ends. Other helpers rebuild the log lines a set-up should write,
 * or run the same form on SDL and read its window's pixels.
 */
#include "tests/display/display_fixture.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "framework/class_registry.h"
#include "framework/detail/cp932.h"
#include "framework/window_api.h"
#include "platform/sdl/sdl_backend.h"
#include "tests/log_reader.h"

namespace vorn::test {

namespace {

// The lambda runs during static initialisation for its side effect, and the bool only gives it a
// place to run. Handler names in the description must agree with the strings passed to Method, and
// Vorn1 with the one passed to Field.
const bool registered = [] {
  RegisterComponentClass<TDisplayTestForm>("TDisplayTestForm", "TForm")
      .Description(R"(object DisplayTestForm: TDisplayTestForm
  Left = 40
  Top = 30
  ClientWidth = 320
  ClientHeight = 240
  OnCreate = FormCreate
  OnPaint = FormPaint
  object Vorn1: TVorn
    DebugOption = [ddoHaltOnError, ddoDebugMessage, ddoDetailedLog]
    OnInit = Vorn1Init
    OnRestore = Vorn1Restore
    OnCleanUp = Vorn1CleanUp
    OnChangeDisplayMode = Vorn1ChangeDisplayMode
    OnEnterMenuLoop = Vorn1EnterMenuLoop
    OnExitMenuLoop = Vorn1ExitMenuLoop
    OnDestroy = Vorn1Destroy
  end
end
)",
                   "display_test.dfm")
      .Field("Vorn1", &TDisplayTestForm::Vorn1)
      .Method("FormCreate", &TDisplayTestForm::FormCreate)
      .Method("FormPaint", &TDisplayTestForm::FormPaint)
      .Method("Vorn1Init", &TDisplayTestForm::Vorn1Init)
      .Method("Vorn1Restore", &TDisplayTestForm::Vorn1Restore)
      .Method("Vorn1CleanUp", &TDisplayTestForm::Vorn1CleanUp)
      .Method("Vorn1ChangeDisplayMode", &TDisplayTestForm::Vorn1ChangeDisplayMode)
      .Method("Vorn1EnterMenuLoop", &TDisplayTestForm::Vorn1EnterMenuLoop)
      .Method("Vorn1ExitMenuLoop", &TDisplayTestForm::Vorn1ExitMenuLoop)
      .Method("Vorn1Destroy", &TDisplayTestForm::Vorn1Destroy);
  return true;
}();

// A correct sender adds nothing, so "Restore" stays bare while a wrong one gives "Restore (wrong
// sender)". Comparing the journal with plain names therefore checks the senders too.
std::string Sent(TObject* sender, TObject* expected) { return sender == expected ? "" : " (wrong sender)"; }

}  // namespace

// The local static is built on first call, so it does not depend on initialisation order across
// files.
FormSetup& Shared() {
  static FormSetup setup;
  return setup;
}

void TDisplayTestForm::Loaded() {
  TForm::Loaded();
  // The headless backend knows the window where the framework put its client area (a real
  // backend asks the window system itself).
  POINT origin{0, 0};
  ClientToScreen(Handle(), &origin);
  // The rectangle is in screen coordinates: a client origin of (100, 80) with a 320 x 240 client
  // area gives (100, 80, 420, 320). There is no backend under SdlDisplayProgram, which sets none.
  if (Shared().backend)
    Shared().backend->SetWindow(Handle(), Rect(origin.x, origin.y, origin.x + ClientWidth(), origin.y + ClientHeight()));
  // This hook runs before configure, so it sees the component as streamed. Both need the base
  // Loaded to have finished.
  if (Shared().onLoaded) Shared().onLoaded(*this);
  if (Shared().configure) Shared().configure(*Vorn1);
}

void TDisplayTestForm::FormCreate(TObject* Sender) { Shared().journal.push_back("FormCreate" + Sent(Sender, this)); }
void TDisplayTestForm::FormPaint(TObject* Sender) { Shared().journal.push_back("FormPaint" + Sent(Sender, this)); }
// Unlike the other display events, this one is expected to name the form, not the component, as
// its sender.
void TDisplayTestForm::Vorn1Init(TObject* Sender, bool fNeedChange) {
  Shared().journal.push_back(std::string("Init ") + (fNeedChange ? "true" : "false") + Sent(Sender, this));
}
void TDisplayTestForm::Vorn1Restore(TObject* Sender) { Shared().journal.push_back("Restore" + Sent(Sender, Vorn1)); }
void TDisplayTestForm::Vorn1CleanUp(TObject* Sender) { Shared().journal.push_back("CleanUp" + Sent(Sender, Vorn1)); }
void TDisplayTestForm::Vorn1ChangeDisplayMode(TObject* Sender) {
  Shared().journal.push_back("ChangeDisplayMode" + Sent(Sender, Vorn1));
}
void TDisplayTestForm::Vorn1EnterMenuLoop(TObject* Sender) {
  Shared().journal.push_back("EnterMenuLoop" + Sent(Sender, Vorn1));
}
void TDisplayTestForm::Vorn1ExitMenuLoop(TObject* Sender) {
  Shared().journal.push_back("ExitMenuLoop" + Sent(Sender, Vorn1));
}
void TDisplayTestForm::Vorn1Destroy(TObject* Sender) { Shared().journal.push_back("Destroy" + Sent(Sender, Vorn1)); }

// The initialisers rely on the declaration order in the class: the adapter takes the backend, and
// the installed scope takes the adapter.
DisplayTest::DisplayTest(vorn::plat::AdapterConfig config)
    : backend_(std::make_shared<vorn::plat::HeadlessBackend>()),
      adapter_(std::make_shared<vorn::plat::VirtualAdapter>(std::move(config), backend_)),
      installed_(adapter_) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Each test gets its own log file. The suite "Options/DepthFormatTest" contributes
  // "Options_DepthFormatTest", since a slash would be read as a directory.
  std::string name = std::string("vorn-") + info->test_suite_name() + "-" + info->name() + ".debug";
  for (char& c : name)
    if (c == '/') c = '_';  // parameterised names carry slashes
  vorn::LogFile = TDebugLogFile(name);
  vorn::Switches = TVornLogSwitches{};
  // The whole object is replaced first, dropping hooks and journal entries of an earlier test; the
  // backend must be set after that or it would be lost.
  Shared() = FormSetup{};
  Shared().backend = backend_;
  app_.Initialize();
}

// The form is freed first, while the adapter, the journal and this test's log are still in place
// for its closing events. The file is removed before LogFile is replaced, because its path comes
// from there.
DisplayTest::~DisplayTest() {
  if (form_) form_->Free();
  std::remove(vorn::LogFile.Path().c_str());
  vorn::LogFile = TDebugLogFile("vorn.debug");
  Shared() = FormSetup{};
}

// Fills form_, which Vorn() dereferences unchecked, so a test calls this before Vorn().
TDisplayTestForm& DisplayTest::MakeForm() {
  app_.CreateForm(form_);
  return *form_;
}

std::vector<std::string> DisplayTest::LogMessages() const {
  std::vector<std::string> messages;
  int number = 0;
  for (const std::string& line : ReadLogLines(vorn::LogFile.Path())) {
    char prefix[32];
    // Numbers must run from 1 without gaps: the seventh line has to start with "debug#00007 ... ".
    std::snprintf(prefix, sizeof prefix, "debug#%.5d ... ", ++number);
    EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
    // substr throws when the start lies past the end, so a line shorter than the 16-byte prefix is
    // clamped and yields an empty message.
    messages.push_back(line.substr(std::min(line.size(), std::string(prefix).size())));
  }
  return messages;
}

std::vector<std::string> DisplayTest::Cp932(const std::vector<std::string>& utf8) {
  std::vector<std::string> out;
  for (const std::string& s : utf8) out.push_back(vorn::detail::Utf8ToCp932(s));
  return out;
}

void DisplayTest::ClearLog() {
  std::remove(vorn::LogFile.Path().c_str());
  // LogMessages counts from 1 again, so the counter has to restart along with the file.
  vorn::LogFile.FLogCounter = 0;
}

std::string DisplayTest::CapsLine(const GUID* driver) {
  // The call takes a non-const GUID pointer, hence the copy; a null driver is passed on as null
  // and selects the primary.
  GUID id = driver ? *driver : GUID{};
  vorn::plat::ComPtr<IDirectDraw7> dd;
  EXPECT_EQ(DirectDrawCreateEx(driver ? &id : nullptr, dd.PutVoid(), IID_IDirectDraw7, nullptr), DD_OK);
  DDCAPS hardware{};
  hardware.dwSize = kSizeDDCAPS;
  dd->GetCaps(&hardware, nullptr);
  char line[32];
  std::snprintf(line, sizeof line, "Caps:%.16X", hardware.dwCaps);
  return line;
}

std::string DisplayTest::ModeLine(int w, int h, int depth) {
  return "スクリーンモード" + std::to_string(w) + " x " + std::to_string(h) + " x " + std::to_string(depth) +
         " として初期化を開始します";
}

std::vector<std::string> DisplayTest::WindowSetUpLines(int w, int h, int depth, const std::string& placement,
                                                       const std::vector<std::string>& release) const {
  std::vector<std::string> lines{ModeLine(w, h, depth)};
  lines.insert(lines.end(), release.begin(), release.end());
  // CapsLine asks the adapter installed at this moment, so the expected lines must be built while
  // the tested machine is still current.
  for (const std::string& l : {std::string("ウィンドウモードで初期化を開始します"), std::string("DirectDrawオブジェクトを作成しました"),
                               CapsLine(), placement, kXrgbMasks, kXrgbMasks})
    lines.push_back(l);
  return lines;
}

// The off-screen surface line is expected only if the display had been initialised: seven lines
// with it, six without.
std::vector<std::string> DisplayTest::ReleaseLines(bool initialized) {
  std::vector<std::string> lines{"…DirectDraw/3D関連オブジェクトを全て解放します…"};
  if (initialized) lines.push_back("オフスクリーンサーフェスを全て解放しました");
  for (const char* l : {"バックバッファを解放しました", "プライマリサーフェスを解放しました", "クリッパーを解放しました",
                        "DirectDrawを解放しました", "…DirectDraw/3D関連オブジェクト、解放終了しました…"})
    lines.push_back(l);
  return lines;
}

SdlDisplayProgram::SdlDisplayProgram(const std::string& logName, bool installAdapter) {
  // The hint must precede SDL's video start-up, and override priority beats a driver chosen
  // through the environment.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  vorn::LogFile = TDebugLogFile(logName);
  app.Initialize();
  if (installAdapter) adapter = vorn::plat::sdl::InstallDisplayAdapter();
  app.CreateForm(form);
  // Here the display component brings its own adapter, so the current one can be read only after
  // the form exists.
  if (!installAdapter) adapter = vorn::plat::CurrentAdapter();
}

// The handle's value is used as an SDL window ID. The coordinates are not range-checked, and a
// missing surface fails the test and returns 0, the same value as black.
DWORD WindowPixel(HWND window, int x, int y) {
  SDL_Surface* shown = SDL_GetWindowSurface(SDL_GetWindowFromID(Uint32(window)));
  if (!shown) {
    ADD_FAILURE() << "the window has no surface";
    return 0;
  }
  Uint32 raw = 0;
  // Rows are pitch bytes apart, which may exceed the width in pixels: with a pitch of 1280 and
  // 4-byte pixels, (3, 2) lies at byte 2572. Narrower pixels leave the rest of raw zero.
  std::memcpy(&raw, static_cast<const Uint8*>(shown->pixels) + y * shown->pitch + x * shown->format->BytesPerPixel,
              shown->format->BytesPerPixel);
  Uint8 r, g, b;
  SDL_GetRGB(raw, shown->format, &r, &g, &b);
  return DWORD(r) << 16 | DWORD(g) << 8 | b;
}

SdlDisplayProgram::~SdlDisplayProgram() {
  // The form must go while the adapter is still installed; the log is removed last, after anything
  // its teardown writes.
  if (form) form->Free();
  vorn::plat::InstallAdapter(nullptr);
  std::remove(vorn::LogFile.Path().c_str());
}

}  // namespace vorn::test
