/*
 * Each timer tick reads the keyboard, lets Escape close the form or Alt+Enter change the display
 * mode, and then draws and presents one frame. The static registration ties the names in the form
 * description to members, so a component or handler renamed in one place must be renamed in the
 * other. The picture exists only between the display's init and destroy events, and drawing
 * depends on it.
 */
#include "switch_form.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

const bool registered = [] {
  RegisterComponentClass<TSwitchForm>("TSwitchForm", "TForm")
      .Description(R"(object SwitchForm: TSwitchForm
  Left = 100
  Top = 80
  BorderStyle = bsSingle
  Caption = 'WINDOW SWITCH'
  ClientWidth = 640
  ClientHeight = 480
  object Vorn1: TVorn
    DebugOption = [ddoHaltOnError]
    FullScreenFit = ffStretch
    OnInit = Vorn1Init
    OnChangeDisplayMode = Vorn1ChangeDisplayMode
    OnDestroy = Vorn1Destroy
  end
  object VNIDEX1: TVNIDEX
  end
  object Timer1: TTimer
    Interval = 16
    OnTimer = Timer1Timer
  end
end
)",
                   "switch_form.dfm")
      .Field("Vorn1", &TSwitchForm::Vorn1)
      .Field("VNIDEX1", &TSwitchForm::VNIDEX1)
      .Field("Timer1", &TSwitchForm::Timer1)
      .Method("Vorn1Init", &TSwitchForm::Vorn1Init)
      .Method("Vorn1ChangeDisplayMode", &TSwitchForm::Vorn1ChangeDisplayMode)
      .Method("Vorn1Destroy", &TSwitchForm::Vorn1Destroy)
      .Method("Timer1Timer", &TSwitchForm::Timer1Timer);
  return true;
}();

}  // namespace

void TSwitchForm::Vorn1Init(TObject* Sender, bool) {
  Picture = std::make_unique<TVornSurface>(Vorn1, 80, 16, 0);
  Picture->LoadFromFile("data\\map01.bmp");
  // Called directly so that BackColor is set at start-up by the same code that a mode change uses.
  Vorn1ChangeDisplayMode(Sender);
}

void TSwitchForm::Vorn1ChangeDisplayMode(TObject*) {
  // BackColor is a raw pixel of the back buffer's format, which a new mode may change.
  Vorn1->BackColor = Vorn1->BackBuffer ? Vorn1->BackBuffer->ColorMatch(RGB(0x20, 0x20, 0x40)) : 0;
}

void TSwitchForm::Vorn1Destroy(TObject*) { Picture.reset(); }

// Call once per tick, after Update. EnterWasDown is stored even while Alt is up, so Alt+Enter held
// for three ticks gives true, false, false, and pressing Alt with Enter already held gives
// nothing.
bool TSwitchForm::SwitchRequested() {
  const bool alt = VNIDEX1->KeyDown(DIK_LMENU) || VNIDEX1->KeyDown(DIK_RMENU);
  const bool enter = VNIDEX1->KeyDown(DIK_RETURN);
  const bool pressed = alt && enter && !EnterWasDown;
  EnterWasDown = enter;
  return pressed;
}

void TSwitchForm::Timer1Timer(TObject*) {
  // Without the focus the read fails and no key reads as held.
  VNIDEX1->Update(0);
  if (VNIDEX1->KeyDown(DIK_ESCAPE)) {
    Close();
    return;
  }
  if (SwitchRequested()) Switch();
  DrawFrame();
}

void TSwitchForm::Switch() {
  const bool fullScreen = !Vorn1->FullScreen;
  Vorn1->ChangeDisplayMode(fullScreen, kWidth, kHeight, 0, 0);
  // Back in a window the form keeps the bounds it had in full screen: give it its own again.
  if (!fullScreen) {
    // Moves the window back to the description's Left and Top; the outer size is only passed
    // through, since the client setters below determine it.
    SetBounds(100, 80, Width(), Height());
    SetClientWidth(kWidth);
    SetClientHeight(kHeight);
  }
}

void TSwitchForm::DrawFrame() {
  if (!Picture) return;
  const TRect screen = Rect(0, 0, Vorn1->ScreenWidth, Vorn1->ScreenHeight);
  Picture->BltToBackBuffer(screen, Rect(0, 0, Picture->FWidth, Picture->FHeight), DDBLT_WAIT, nullptr);
  Vorn1->Flip();
  Vorn1->Clear();
}
