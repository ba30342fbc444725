#include "texture_form.h"

TTextureForm* TextureForm = nullptr;

namespace {

// The texture's formats, most wanted first; when the device offers none of them the library
// picks one that suits the desktop.
constexpr const char* kWishes = "RGB565; RGB888; ARGB1555";
constexpr int kPictureWidth = 48;
constexpr int kPictureHeight = 16;
constexpr int kZoom = 4;

const bool registered = [] {
  RegisterComponentClass<TTextureForm>("TTextureForm", "TForm")
      .Description(R"(object TextureForm: TTextureForm
  Left = 100
  Top = 80
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'TEXTURE 3D'
  ClientHeight = 480
  ClientWidth = 640
  object Vorn1: TVorn
    DebugOption = [ddoHaltOnError, ddoDebugMessage, ddoDetailedLog]
    Use3D = True
    D3DOptions = [MakeZBuffer]
    VsyncAtWindowed = True
    OnInit = Vorn1Init
    OnRestore = Vorn1Restore
    OnDestroy = Vorn1Destroy
  end
  object Timer1: TTimer
    Interval = 16
    OnTimer = Timer1Timer
  end
end
)",
                   "texture_form.dfm")
      .Field("Vorn1", &TTextureForm::Vorn1)
      .Field("Timer1", &TTextureForm::Timer1)
      .Method("Vorn1Init", &TTextureForm::Vorn1Init)
      .Method("Vorn1Restore", &TTextureForm::Vorn1Restore)
      .Method("Vorn1Destroy", &TTextureForm::Vorn1Destroy)
      .Method("Timer1Timer", &TTextureForm::Timer1Timer);
  return true;
}();

}  // namespace

void TTextureForm::Vorn1Init(TObject*, bool) {
  // An empty surface object on the display, then made a texture of its 3D device.
  Texture = std::make_unique<TVornGenSurface>(Vorn1, nullptr, 0, 0);
  Texture->CreateTexture(kPictureWidth, kPictureHeight, 0, kWishes);
  LoadPicture();
  Vorn1->BackColor = Vorn1->BackBuffer->ColorMatch(0x402010);  // a dark blue, as TColor is BGR
  Vorn1->Clear();
}

void TTextureForm::LoadPicture() {
  // Without a 3D device the texture stays empty (the log says why) and nothing is drawn.
  if (!Texture || Texture->IsLost()) return;
  Texture->LoadFromFile("data\\char01.bmp");
  Texture->SetColorKey(Texture->ReadPixel(1, 1));  // the picture's background colour
}

void TTextureForm::Vorn1Restore(TObject*) {
  // Textures are not reloaded by the display: a restored texture holds no picture until then.
  if (Texture && Texture->FSurface) Texture->Restore();
  LoadPicture();
}

void TTextureForm::Vorn1Destroy(TObject*) { Texture.reset(); }

void TTextureForm::Timer1Timer(TObject*) { DrawFrame(); }

void TTextureForm::DrawFrame() {
  ++Frame;
  if (Texture && !Texture->IsLost()) {
    // Back and forth across the back buffer, four times the picture's size.
    const int w = kPictureWidth * kZoom, h = kPictureHeight * kZoom;
    const int span = Vorn1->ScreenWidth - w;
    const int step = Frame % (2 * span);
    const int x = step < span ? step : 2 * span - step;
    const int y = (Vorn1->ScreenHeight - h) / 2;
    Vorn1->BackBuffer->Blt(Texture.get(), Rect(x, y, x + w, y + h), Rect(0, 0, kPictureWidth, kPictureHeight),
                           DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
  }
  Vorn1->Flip();
  Vorn1->Clear();
}
