// The texture example's form: a 640 x 480 window whose display has Use3D on and its detailed
// debug log ("vorn.debug") on. When the display is up, a texture is made in the first format of
// a wish list that the 3D device offers, the character sheet is loaded into it, and every frame
// blits it, enlarged and moving, onto the back buffer.
#pragma once

#include <vorn/vorn.h>

#include <memory>

class TTextureForm : public TForm {
 public:
  explicit TTextureForm(TComponent* AOwner) : TForm(AOwner) {}

  // Components, set while the description is read.
  TVorn* Vorn1 = nullptr;
  TTimer* Timer1 = nullptr;

  void Vorn1Init(TObject* Sender, bool fNeedChange);
  void Vorn1Restore(TObject* Sender);
  void Vorn1Destroy(TObject* Sender);
  void Timer1Timer(TObject* Sender);

  // Made in Vorn1Init, freed in Vorn1Destroy: before the display releases its objects.
  std::unique_ptr<TVornGenSurface> Texture;
  int Frame = 0;

  // One frame: the texture drawn where Frame puts it, then Flip and Clear.
  void DrawFrame();

 private:
  void LoadPicture();
};

extern TTextureForm* TextureForm;
