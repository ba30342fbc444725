// Start-up of the display with its form, read back from the detailed log line by line.
#include <gtest/gtest.h>

#include "framework/exceptions.h"
#include "framework/detail/form_reader.h"
#include "framework/last_error.h"
#include "framework/system_params.h"
#include "framework/window_api.h"
#include "framework/wndproc.h"
#include "tests/display/display_fixture.h"

using vorn::detail::ReadRootComponent;

namespace vorn::test {
namespace {

using Lines = std::vector<std::string>;

// The placement line expected in the log when the back buffer goes to video memory. Expected texts
// are written in the source's encoding and pass through Cp932 before they are compared with the
// log.
const std::string kVideo = "バックバッファをビデオメモリに配置します";

// Joins the parts in the order given; an empty part adds nothing. The order matters, as the logs
// are compared line by line.
Lines Concat(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

using StartUpTest = DisplayTest;

TEST_F(StartUpTest, DefaultsMakeA128DisplayThenTheRequestedWindowAndCallTheFormsHandlersInOrder) {
  TDisplayTestForm& form = MakeForm();
  // Start-up sets the display up twice: a 128 x 128 window first, then the requested size, whose
  // set-up begins by releasing the first one's objects. That release fires no CleanUp, so
  // ReleaseLines gets false here and the journal below has no such entry.
  EXPECT_EQ(LogMessages(), Cp932(Concat({WindowSetUpLines(128, 128, 32, kVideo),
                                         WindowSetUpLines(640, 480, 0, kVideo, ReleaseLines(false))})));
  // Init gets false when the requested mode is in place, and true when the application still has
  // to change the mode itself.
  EXPECT_EQ(Journal(), (Lines{"FormCreate", "Init false"}));
  TVorn& vorn = Vorn();
  EXPECT_FALSE(vorn.FullScreen);
  EXPECT_EQ(vorn.ScreenWidth, 640);
  EXPECT_EQ(vorn.ScreenHeight, 480);
  // InitialBitDepth is 0 by default, so the depth reported is the desktop's.
  EXPECT_EQ(vorn.BitDepth, 32);
  EXPECT_EQ(vorn.WindowHandle, form.Handle());
  // These must be ASSERTs, because the lines below go through the pointers.
  ASSERT_TRUE(vorn.Primary && vorn.BackBuffer && vorn.Clipper && vorn.DDraw);
  EXPECT_EQ(vorn.BackBuffer->FWidth, 640);
  EXPECT_FALSE(vorn.Palette);  // 32-bit desktop
  for (const PALETTEENTRY& e : vorn.PaletteEntries) EXPECT_EQ(e, (PALETTEENTRY{0, 0, 0, 4}));
  // The display's window procedure sits on the form's window now.
  EXPECT_NE(GetWindowProc(form.Handle()), NullWndProc);
  ASSERT_EQ(vorn.Drivers->Count(), 1);
  EXPECT_EQ(vorn.Drivers->Strings(0), "Primary Display Driver (display)");
}

TEST_F(StartUpTest, WithoutAutomaticModeOnly128IsMadeAndTheApplicationIsToldToChange) {
  Configure([](TVorn& v) { v.AutoDisplayModeInitialize = false; });
  MakeForm();
  EXPECT_EQ(LogMessages(), Cp932(WindowSetUpLines(128, 128, 32, kVideo)));
  EXPECT_EQ(Journal(), (Lines{"FormCreate", "Init true"}));
  EXPECT_EQ(Vorn().ScreenWidth, 128);
  EXPECT_EQ(Vorn().ScreenHeight, 128);
}

TEST_F(StartUpTest, FullScreenSizeTheAdapterDoesNotListKeepsThe128WindowWithTheRequestedValues) {
  // 700 x 500 is in no listed mode, so the second set-up is not even begun. The display's
  // properties keep the request while the back buffer and the adapter show what really exists:
  // ScreenWidth is 700, but the buffer is 128 wide.
  Configure([](TVorn& v) {
    v.InitializeFullScreen = true;
    v.InitialScreenWidth = 700;
    v.InitialScreenHeight = 500;
  });
  MakeForm();
  EXPECT_EQ(LogMessages(), Cp932(WindowSetUpLines(128, 128, 32, kVideo)));
  EXPECT_EQ(Journal(), (Lines{"FormCreate", "Init true"}));
  EXPECT_TRUE(Vorn().FullScreen);
  EXPECT_EQ(Vorn().ScreenWidth, 700);
  EXPECT_EQ(Vorn().BackBuffer->FWidth, 128);
  EXPECT_FALSE(adapter_->FullScreen());
}

TEST_F(StartUpTest, ListedFullScreenModeIsSetWithAFlipChain) {
  Configure([](TVorn& v) {
    v.InitializeFullScreen = true;
    v.InitialBitDepth = 16;
  });
  MakeForm();
  // The mode line comes before the release, so the mode is chosen while the 128 window's objects
  // still exist. They go in the order back buffer, primary, clipper, DirectDraw. The full-screen
  // part has no placement line, and its two equal pixel formats have 5 red, 6 green and 5 blue
  // bits.
  const Lines fullScreen{ModeLine(640, 480, 16),
                         "…DirectDraw/3D関連オブジェクトを全て解放します…",
                         "バックバッファを解放しました",
                         "プライマリサーフェスを解放しました",
                         "クリッパーを解放しました",
                         "DirectDrawを解放しました",
                         "…DirectDraw/3D関連オブジェクト、解放終了しました…",
                         "フルスクリーンで初期化を開始します",
                         "デフォルトのドライバを使用します",
                         "DirectDrawオブジェクトを作成しました",
                         CapsLine(),
                         "PixelFormat: AMask=00000000 RMask=0000F800 GMask=000007E0 BMask=0000001F",
                         "PixelFormat: AMask=00000000 RMask=0000F800 GMask=000007E0 BMask=0000001F"};
  EXPECT_EQ(LogMessages(), Cp932(Concat({WindowSetUpLines(128, 128, 32, kVideo), fullScreen})));
  EXPECT_EQ(Journal(), (Lines{"FormCreate", "Init false"}));
  EXPECT_TRUE(adapter_->FullScreen());
  EXPECT_EQ(adapter_->CurrentMode(), (vorn::plat::DisplayMode{640, 480, 16, 60}));
  EXPECT_EQ(Vorn().BitDepth, 16);
  DDSCAPS2 caps{};
  Vorn().BackBuffer->FSurface->GetCaps(&caps);
  // Only a buffer attached to the primary in a flip chain carries this flag; a windowed back
  // buffer is a surface of its own.
  EXPECT_TRUE(caps.dwCaps & DDSCAPS_BACKBUFFER);

  // Destruction puts the desktop's mode back.
  form_->Free();
  // The pointer is cleared because the form is gone; the fixture must not touch it again.
  form_ = nullptr;
  EXPECT_FALSE(adapter_->FullScreen());
}

TEST_F(StartUpTest, BitDepthMismatchWarnsAndEndsTheApplicationAfterTheStartUp) {
  // A window can't change the desktop's depth, so asking for 16 bits on the 32-bit desktop is a
  // mismatch.
  Configure([](TVorn& v) { v.InitialBitDepth = 16; });
  ::testing::internal::CaptureStderr();
  // The warning is written during start-up, so stderr has to be captured around this call.
  MakeForm();
  const std::string shown = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("画面モードが不適切です。色数を 16 ビットに設定して、起動しなおしてください。"), std::string::npos)
      << shown;
  // The mismatch doesn't cut the set-up short: both windows are made and Init still reports false.
  // Only afterwards is the application marked as terminated.
  EXPECT_EQ(LogMessages(), Cp932(Concat({WindowSetUpLines(128, 128, 32, kVideo),
                                         WindowSetUpLines(640, 480, 16, kVideo, ReleaseLines(false))})));
  EXPECT_EQ(Journal(), (Lines{"FormCreate", "Init false"}));
  EXPECT_TRUE(Application.Terminated());  // the program's application, whichever made the form
}

class SmallVideoMemoryTest : public DisplayTest {
 protected:
  static vorn::plat::AdapterConfig Config() {
    vorn::plat::AdapterConfig c = vorn::plat::StandardAdapterConfig();
    // At 4 bytes a pixel the small buffer takes 65,536 bytes and the large one 1,228,800.
    c.drivers[0].videoMemory = 100000;  // a 128 x 128 buffer fits, a 640 x 480 one does not
    return c;
  }
  SmallVideoMemoryTest() : DisplayTest(Config()) {}
};

TEST_F(SmallVideoMemoryTest, BackBufferGoesWhereTheDriverPutsItWhenVideoMemoryCannotHoldIt) {
  MakeForm();
  EXPECT_EQ(LogMessages(),
            Cp932(Concat({WindowSetUpLines(128, 128, 32, kVideo),
                          WindowSetUpLines(640, 480, 0, "バックバッファをドライバのデフォルトの位置(おそらくビデオメモリ)に配置します",
                                           ReleaseLines(false))})));
  // The log names the placement that was requested, and the caps tell where the surface ended up:
  // here system memory, although the log line says probably video memory.
  DDSCAPS2 caps{};
  Vorn().BackBuffer->FSurface->GetCaps(&caps);
  EXPECT_TRUE(caps.dwCaps & DDSCAPS_SYSTEMMEMORY);
}

TEST_F(StartUpTest, ChangeAfterStartUpCleansUpAndReportsTheNewMode) {
  Configure([](TVorn& v) { v.BackBufferLocationAtWindowed = bmtCompatible; });
  MakeForm();
  ClearLog();
  Journal().clear();
  Vorn().ChangeDisplayMode(false, 320, 200, 0, 0);
  // After start-up a change lets the program clean up first, so ReleaseLines gets true and the
  // journal has CleanUp ahead of ChangeDisplayMode. The compatible placement without 3D means
  // system memory.
  EXPECT_EQ(LogMessages(),
            Cp932(WindowSetUpLines(320, 200, 0, "バックバッファをシステムメモリに配置します", ReleaseLines(true))));
  EXPECT_EQ(Journal(), (Lines{"CleanUp", "ChangeDisplayMode"}));
  EXPECT_EQ(Vorn().ScreenWidth, 320);
  EXPECT_EQ(Vorn().BackBuffer->FHeight, 200);
}

TEST_F(StartUpTest, DisplayModeMatchesEveryNonzeroCriterion) {
  MakeForm();
  // Zero matches anything, and all the other values must hold for one and the same mode: 640 x 480
  // is listed, but not at 24 bits. The height 1024 with 32 bits is enough to find a mode of any
  // width.
  const struct {
    int w, h, depth, rate;
    bool listed;
  } cases[] = {{0, 0, 0, 0, true},   {640, 480, 16, 0, true}, {640, 480, 24, 0, false}, {1280, 1024, 8, 0, true},
               {700, 0, 0, 0, false}, {0, 1024, 32, 0, true},
               // Listed without rates, every mode reports the driver's default: 0.
               {0, 0, 0, 60, false}};
  for (const auto& c : cases)
    EXPECT_EQ(Vorn().HasDisplayMode(c.w, c.h, c.depth, c.rate), c.listed) << c.w << "x" << c.h << "x" << c.depth << "@" << c.rate;
}

TEST_F(StartUpTest, FailedStepWithoutHaltStopsTheSetUpAndLeavesTheDisplayBusyAndEmpty) {
  TDisplayTestForm& form = MakeForm();
  // Leaving out ddoHaltOnError, which is on by default, lets the failed call return here. The
  // detailed log is what LogMessages reads below.
  Vorn().SetDebugOption({ddoDebugMessage, ddoDetailedLog});
  ClearLog();
  Journal().clear();
  // The rule is set after MakeForm, so it hits the set-up under test and not the one at start-up.
  adapter_->Faults().FailCall("SetCooperativeLevel", 1, DDERR_GENERIC);
  Vorn().ChangeDisplayMode(false, 320, 240, 0, 0);
  const Lines messages = LogMessages();
  ASSERT_FALSE(messages.empty());
  // The failure must be the last line: no later step may run or log. The code in the text is
  // DDERR_GENERIC in hexadecimal.
  EXPECT_EQ(messages.back(), Cp932({"協調レベルの設定に失敗しました(Error Code(80004005))"})[0]);
  EXPECT_EQ(Journal(), (Lines{"CleanUp"}));  // no OnChangeDisplayMode
  EXPECT_FALSE(Vorn().Primary);
  Vorn().Flip();  // nothing to show, and nothing breaks
  EXPECT_NE(Vorn().Clear(), DD_OK);
  // The form is made active first, so the missing Restore can only come from the busy display and
  // not from an inactive form.
  SendMessageA(form.Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
  SendMessageA(form.Handle(), WM_PAINT, 0, 0);
  EXPECT_EQ(Journal(), (Lines{"CleanUp", "FormPaint"}));  // busy: no restore
}

// Without any log, a program still reads what failed, in English, with the platform's code.
TEST_F(StartUpTest, AFailedStepIsTheLastErrorInEnglishWhateverTheLog) {
  MakeForm();
  for (const TVornDebugOption option : {TVornDebugOption{}, TVornDebugOption{ddoDebugMessage}}) {
    Vorn().SetDebugOption(option);
    // The error is cleared in each pass; otherwise the text left by the first pass would satisfy
    // the second.
    VornClearError();
    adapter_->Faults().FailCall("SetCooperativeLevel", 1, DDERR_GENERIC);
    Vorn().ChangeDisplayMode(false, 320, 240, 0, 0);
    EXPECT_STREQ(VornGetError(), "display: cannot set the cooperative level(Error Code(80004005))") << option.Bits();
  }
  // A different step and a different code show that the message follows what really failed.
  adapter_->Faults().FailCall("CreateClipper", 1, DDERR_OUTOFMEMORY);
  Vorn().ChangeDisplayMode(false, 320, 240, 0, 0);
  EXPECT_STREQ(VornGetError(), "display: cannot create the clipper(Error Code(8007000E))");
}

TEST_F(StartUpTest, ReleaseBeforeStartUpWritesAndReleasesNothingAndTheScreenSaverComesBack) {
  // The starting state is set by hand, so the later checks don't depend on the machine or on an
  // earlier test.
  vorn::ws::SetScreenSaverActive(true);
  // The switch is set directly, because the drivers are enumerated while the component is being
  // created, before an option could be set on it.
  vorn::Switches.DetailedLog = true;
  auto* form = new TForm(nullptr);  // no creation notification: the display never starts
  form->SetDesigning(false);
  TVorn* vorn = CreateComponent<TVorn>(form);
  EXPECT_EQ(LogMessages(), Cp932({"Enumerated DDraw Driver ... Primary Display Driver (display)"}));
  EXPECT_TRUE(form->OnCreate.Assigned());
  EXPECT_TRUE(form->OnPaint.Assigned());
  EXPECT_TRUE(vorn::ws::GetScreenSaverActive());  // only Loaded applies DisableScreenSaver
  vorn->Loaded();
  EXPECT_FALSE(vorn::ws::GetScreenSaverActive());
  // No display objects exist yet, so this must add nothing to the log: after it and the form's end
  // there is still just the driver line.
  vorn->ReleaseAll();
  form->Free();
  EXPECT_EQ(LogMessages().size(), 1u);
  EXPECT_TRUE(vorn::ws::GetScreenSaverActive());
}

TEST_F(StartUpTest, DestructionFiresOnDestroyBeforeReleasingAndPutsTheWindowProcedureBack) {
  TDisplayTestForm& form = MakeForm();
  const WNDPROC hooked = GetWindowProc(form.Handle());
  ClearLog();
  Journal().clear();
  // Starts as a value the hooked window never has, so the comparison below also fails if the
  // handler doesn't run.
  WNDPROC seenDuringDestroy = NullWndProc;
  // The handler captures locals by reference, so the display has to be freed before this test
  // returns.
  Vorn().OnDestroy = [&](TObject*) {
    Journal().push_back("Destroy");
    EXPECT_TRUE(Vorn().DDraw);  // nothing released yet
    seenDuringDestroy = GetWindowProc(form.Handle());
  };
  // The handle is kept because the form and its window outlive the display, and the window
  // procedure is checked again after Free.
  const HWND handle = form.Handle();
  Vorn().Free();
  // The program's own handler comes first, while the display is still whole; CleanUp and the
  // release follow.
  EXPECT_EQ(Journal(), (Lines{"Destroy", "CleanUp"}));
  EXPECT_EQ(seenDuringDestroy, hooked);
  EXPECT_NE(GetWindowProc(handle), hooked);
  EXPECT_EQ(LogMessages(), Cp932(ReleaseLines(true)));
}

TEST_F(StartUpTest, CreateValuesAndEveryPublishedPropertyFromADescription) {
  auto* form = new TDisplayTestForm(nullptr);
  form->SetDesigning(true);  // no hooks, no drivers: only the values
  TVorn* made = CreateComponent<TVorn>(form);
  EXPECT_EQ(made->DebugOption(), TVornDebugOption{ddoHaltOnError});
  EXPECT_EQ(made->InitialScreenWidth, 640);
  EXPECT_EQ(made->InitialScreenHeight, 480);
  EXPECT_EQ(made->InitialBitDepth, 0);
  EXPECT_FALSE(made->InitializeFullScreen);
  EXPECT_EQ(made->BackColor, 0u);
  EXPECT_TRUE(made->AutoDisplayModeInitialize);
  EXPECT_TRUE(made->DisableScreenSaver());
  EXPECT_FALSE(made->Use3D);
  EXPECT_EQ(made->D3DOptions, TD3DOptions{MakeZBuffer});
  EXPECT_TRUE(made->VsyncAtWindowed);
  EXPECT_EQ(made->SurfaceLocation, smtDefault);
  EXPECT_EQ(made->BackBufferLocationAtWindowed, bmtDefault);
  // The switches are shared by the whole unit and follow the component's option. Halting on an
  // error also turns the debug message on, although the option names only ddoHaltOnError.
  EXPECT_TRUE(vorn::Switches.HaltOnError && vorn::Switches.DebugMessage && !vorn::Switches.DetailedLog);
  form->Free();

  // Turned off here, so that DisableScreenSaver = False in the description has something to
  // change.
  vorn::ws::SetScreenSaverActive(false);
  form = new TDisplayTestForm(nullptr);
  // Every property in the description differs from the created value checked above, so one that
  // was not read would still show its default and fail. BackColor is written in decimal: 4660 is
  // 0x1234.
  ReadRootComponent(*form, R"(object DisplayTestForm: TDisplayTestForm
  object Vorn1: TVorn
    DebugOption = [ddoDetailedLog]
    InitialScreenWidth = 800
    InitialScreenHeight = 600
    InitialBitDepth = 16
    InitializeFullScreen = True
    BackColor = 4660
    AutoDisplayModeInitialize = False
    DisableScreenSaver = False
    Use3D = True
    D3DOptions = [DontUseHAL, MakeStencilBuffer]
    VsyncAtWindowed = False
    SurfaceLocation = smtNonLocalVideoMemory
    BackBufferLocationAtWindowed = bmtVideoMemory
  end
end
)",
                    "all.dfm");
  TVorn& v = *form->Vorn1;
  EXPECT_EQ(v.DebugOption(), TVornDebugOption{ddoDetailedLog});
  EXPECT_FALSE(vorn::Switches.HaltOnError);  // the writer set the unit's switches
  EXPECT_TRUE(vorn::Switches.DetailedLog);
  EXPECT_EQ(v.InitialScreenWidth, 800);
  EXPECT_EQ(v.InitialScreenHeight, 600);
  EXPECT_EQ(v.InitialBitDepth, 16);
  EXPECT_TRUE(v.InitializeFullScreen);
  EXPECT_EQ(v.BackColor, 4660u);
  EXPECT_FALSE(v.AutoDisplayModeInitialize);
  EXPECT_FALSE(v.DisableScreenSaver());
  EXPECT_TRUE(vorn::ws::GetScreenSaverActive());  // applied when read and again when loaded
  EXPECT_TRUE(v.Use3D);
  EXPECT_EQ(v.D3DOptions, (TD3DOptions{DontUseHAL, MakeStencilBuffer}));
  EXPECT_FALSE(v.VsyncAtWindowed);
  EXPECT_EQ(v.SurfaceLocation, smtNonLocalVideoMemory);
  EXPECT_EQ(v.BackBufferLocationAtWindowed, bmtVideoMemory);
  form->Free();
}

TEST_F(StartUpTest, SecondDisplayOnAFormIsRefusedAtDesignTime) {
  auto* form = new TForm(nullptr);
  form->SetDesigning(true);
  CreateComponent<TVorn>(form);
  // The second creation must throw, so reaching the line after it is a failure. The count below
  // shows that the refused component is not left on the form.
  try {
    CreateComponent<TVorn>(form);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Vornコンポーネントを、同一フォームに2つ以上貼る事はできません");
  }
  EXPECT_EQ(form->ComponentCount(), 1);
  EXPECT_FALSE(form->OnCreate.Assigned());  // at design time nothing is hooked
  form->Free();
}

}  // namespace
}  // namespace vorn::test
