// minimal: the smallest complete program on the library. A form with the display, the input
// component and a frame timer; a picture loaded from a BMP, keyed on its background colour and
// moved with the arrow keys, one keyed blit per frame. Run it from the repository root (it
// reads data/char01.bmp). Everything comes through the umbrella header.
#include <vorn/vorn.h>

#include <cstdio>
#include <memory>

class TMainForm : public TForm {
 public:
  explicit TMainForm(TComponent* AOwner) : TForm(AOwner) {}

  // Components, set while the form's description is read.
  TVorn* Vorn1 = nullptr;
  TVNIDEX* VNIDEX1 = nullptr;
  TTimer* Timer1 = nullptr;

  // The display is up: make the surfaces (the display rebuilds and reloads them after a mode
  // change or a loss of video memory).
  void Vorn1Init(TObject*, bool) {
    Sprite = std::make_unique<TVornSurface>(Vorn1, 48, 16, 0);
    Sprite->LoadFromFile("data/char01.bmp");
    Sprite->SetColorKey(Sprite->ReadPixel(1, 1));
    Vorn1->BackColor = Vorn1->BackBuffer->ColorMatch(RGB(0x10, 0x20, 0x40));
    Vorn1->Clear();
  }

  // Surfaces go before the display does.
  void Vorn1Destroy(TObject*) { Sprite.reset(); }

  // One frame: read the input, draw into the back buffer, present, clear for the next.
  void Timer1Timer(TObject*) {
    VNIDEX1->Update(0);
    TVNIDAxisState axes{};
    VNIDEX1->GetAxisState(axes);
    X += 2 * axes.X;
    Y += 2 * axes.Y;
    Vorn1->BackBuffer->Blt(Sprite.get(), Rect(X, Y, X + 96, Y + 32), Rect(0, 0, 48, 16), DDBLT_WAIT | DDBLT_KEYSRC,
                           nullptr);
    Vorn1->Flip();
    Vorn1->Clear();
  }

 private:
  std::unique_ptr<TVornSurface> Sprite;
  int X = 272;
  int Y = 224;
};

TMainForm* MainForm = nullptr;

namespace {

// The form's settings and components, read when the form is created.
const bool registered = [] {
  RegisterComponentClass<TMainForm>("TMainForm", "TForm")
      .Description(R"(object MainForm: TMainForm
  Caption = 'MINIMAL'
  ClientWidth = 640
  ClientHeight = 480
  BorderStyle = bsSingle
  object Vorn1: TVorn
    OnInit = Vorn1Init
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
                   "main_form.dfm")
      .Field("Vorn1", &TMainForm::Vorn1)
      .Field("VNIDEX1", &TMainForm::VNIDEX1)
      .Field("Timer1", &TMainForm::Timer1)
      .Method("Vorn1Init", &TMainForm::Vorn1Init)
      .Method("Vorn1Destroy", &TMainForm::Vorn1Destroy)
      .Method("Timer1Timer", &TMainForm::Timer1Timer);
  return true;
}();

}  // namespace

int main() {
  try {
    Application.Initialize();
    Application.CreateForm(MainForm);
    Application.Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "minimal: %s\n", e.what());
    return 1;
  }
  return 0;
}
