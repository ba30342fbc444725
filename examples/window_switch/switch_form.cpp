#include "examples/window_switch/switch_form.h"

#include "framework/class_registry.h"
#include "input/device_layer.h"
#include "input/devices/dinput_keys.h"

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
  object Timer1: TTimer
    Interval = 16
    OnTimer = Timer1Timer
  end
end
)",
                   "switch_form.dfm")
      .Field("Vorn1", &TSwitchForm::Vorn1)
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
  Vorn1ChangeDisplayMode(Sender);
  OpenKeyboard();
}

void TSwitchForm::Vorn1ChangeDisplayMode(TObject*) {
  // BackColor is a raw pixel of the back buffer's format, which a new mode may change.
  Vorn1->BackColor = Vorn1->BackBuffer ? Vorn1->BackBuffer->ColorMatch(RGB(0x20, 0x20, 0x40)) : 0;
}

void TSwitchForm::Vorn1Destroy(TObject*) { Picture.reset(); }

void TSwitchForm::OpenKeyboard() {
  if (DirectInputCreate(0x0500, Input) != DI_OK || Input->CreateDevice(GUID_SysKeyboard, Keyboard) != DI_OK) return;
  Keyboard->SetDataFormat(&c_dfDIKeyboard);
  Keyboard->SetCooperativeLevel(Handle(), DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
  Keyboard->Acquire();
}

bool TSwitchForm::SwitchRequested(const std::array<BYTE, 256>& keys) {
  const bool alt = (keys[DIK_LMENU] | keys[DIK_RMENU]) & 0x80;
  const bool enter = keys[DIK_RETURN] & 0x80;
  const bool pressed = alt && enter && !EnterWasDown;
  EnterWasDown = enter;
  return pressed;
}

void TSwitchForm::Timer1Timer(TObject*) {
  std::array<BYTE, 256> keys{};
  // A keyboard that lost the focus is taken back on the next frame.
  if (Keyboard && Keyboard->GetDeviceState(DWORD(keys.size()), keys.data()) != DI_OK) Keyboard->Acquire();
  if (keys[DIK_ESCAPE] & 0x80) {
    Close();
    return;
  }
  if (SwitchRequested(keys)) Switch();
  DrawFrame();
}

void TSwitchForm::Switch() {
  const bool fullScreen = !Vorn1->FullScreen;
  Vorn1->ChangeDisplayMode(fullScreen, kWidth, kHeight, 0, 0);
  // Back in a window the form keeps the bounds it had in full screen: give it its own again.
  if (!fullScreen) {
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
