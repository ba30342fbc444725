#include "surfaces/vorn_canvas.h"

#include <utility>

#include "surfaces/gen_surface.h"

TVornCanvas::TVornCanvas(TVornGenSurface* ASurface)
    : Usable(!ASurface->IsLost()), FSurface(vorn::plat::ComPtr<IDirectDrawSurface7>::Share(ASurface->FSurface.Get())) {}

TVornCanvas::~TVornCanvas() {
  if (FDC) {
    SetHandle(nullptr);
    FSurface->ReleaseDC(std::exchange(FDC, nullptr));
  }
}

void TVornCanvas::CreateHandle() {
  if (FDC) return;
  // A wrapper without a platform surface has no context to give.
  Usable = FSurface && FSurface->GetDC(&FDC) == DD_OK;
  if (!Usable) FDC = nullptr;
  SetHandle(FDC);
}
