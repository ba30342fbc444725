// The example's form: a 640 x 480 display showing one picture stretched over the whole screen.
// Alt+Enter switches between the window and full screen, Esc closes the form.
#pragma once

#include <vorn/vorn.h>

#include <memory>

class TSwitchForm : public TForm {
 public:
  explicit TSwitchForm(TComponent* AOwner) : TForm(AOwner) {}

  TVorn* Vorn1 = nullptr;
  TVNIDEX* VNIDEX1 = nullptr;
  TTimer* Timer1 = nullptr;

  void Vorn1Init(TObject* Sender, bool fNeedChange);
  void Vorn1ChangeDisplayMode(TObject* Sender);
  void Vorn1Destroy(TObject* Sender);
  void Timer1Timer(TObject* Sender);

 private:
  // True once for each press of Alt+Enter (the keys of the last read).
  bool SwitchRequested();
  void Switch();
  void DrawFrame();

  // Loaded once; the display loads it again whenever its memory is made anew.
  std::unique_ptr<TVornSurface> Picture;
  bool EnterWasDown = false;
};
