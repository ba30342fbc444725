// Opens a real window, blits colours to the primary surface at the window's client position
// through a clipper, and takes a screenshot of the window. The script beside it checks the
// colours. Exit code 0: picture taken; anything else: the step that failed.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ddraw.h"
#include "platform/sdl/sdl_backend.h"

namespace {

int Fail(const char* step, HRESULT hr = 0) {
  std::fprintf(stderr, "primary_blit_e2e: %s failed (%08X) %s\n", step, unsigned(hr), SDL_GetError());
  return 1;
}

HRESULT Fill(IDirectDrawSurface7* s, RECT r, DWORD color) {
  DDBLTFX fx{};
  fx.dwSize = kSizeDDBLTFX;
  fx.dwFillColor = color;
  return s->Blt(&r, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &fx);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return Fail("usage: primary_blit_e2e SHOT.png");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL_Init");
  if (std::string(SDL_GetCurrentVideoDriver()) != "x11") return Fail("an X display");
  SDL_Window* window = SDL_CreateWindow("platform e2e", 100, 80, 320, 240, SDL_WINDOW_SHOWN);
  if (!window) return Fail("SDL_CreateWindow");
  for (int i = 0; i < 20; ++i) {  // let the window be mapped before drawing into it
    SDL_PumpEvents();
    SDL_Delay(20);
  }
  const HWND hwnd{SDL_GetWindowID(window)};
  {
    vorn::plat::sdl::InstallDisplayAdapter();
    vorn::plat::ComPtr<IDirectDraw7> dd;
    if (HRESULT hr = DirectDrawCreateEx(nullptr, dd.PutVoid(), IID_IDirectDraw7, nullptr); FAILED(hr))
      return Fail("DirectDrawCreateEx", hr);
    if (HRESULT hr = dd->SetCooperativeLevel(hwnd, DDSCL_NORMAL); FAILED(hr)) return Fail("SetCooperativeLevel", hr);
    DDSURFACEDESC2 d{};
    d.dwSize = kSizeDDSURFACEDESC2;
    d.dwFlags = DDSD_CAPS;
    d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    vorn::plat::ComPtr<IDirectDrawSurface7> primary;
    if (HRESULT hr = dd->CreateSurface(&d, primary.Put(), nullptr); FAILED(hr)) return Fail("primary", hr);
    vorn::plat::ComPtr<IDirectDrawClipper> clipper;
    if (HRESULT hr = dd->CreateClipper(0, clipper.Put(), nullptr); FAILED(hr)) return Fail("CreateClipper", hr);
    if (HRESULT hr = clipper->SetHWnd(0, hwnd); FAILED(hr)) return Fail("SetHWnd", hr);
    if (HRESULT hr = primary->SetClipper(clipper.Get()); FAILED(hr)) return Fail("SetClipper", hr);

    // A picture 40 pixels larger than the client area on every side: yellow border, red left
    // half, blue right half, a green square in the middle. Blitted one to one so that the border
    // lies outside the client area, the clipper must cut exactly the border away.
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.dwWidth = 400;
    d.dwHeight = 320;
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    vorn::plat::ComPtr<IDirectDrawSurface7> picture;
    if (HRESULT hr = dd->CreateSurface(&d, picture.Put(), nullptr); FAILED(hr)) return Fail("picture", hr);
    Fill(picture.Get(), {0, 0, 400, 320}, 0xFFFF00);
    Fill(picture.Get(), {40, 40, 200, 280}, 0xFF0000);
    Fill(picture.Get(), {200, 40, 360, 280}, 0x0000FF);
    Fill(picture.Get(), {180, 140, 220, 180}, 0x00FF00);

    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    RECT dst{x - 40, y - 40, x + 360, y + 280};
    if (HRESULT hr = primary->Blt(&dst, picture.Get(), nullptr, DDBLT_WAIT, nullptr); FAILED(hr))
      return Fail("Blt", hr);
    vorn::plat::InstallAdapter(nullptr);
  }
  SDL_PumpEvents();
  SDL_Delay(200);

  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) return Fail("SDL_GetWindowWMInfo");
  const std::string command =
      "import -window " + std::to_string(static_cast<unsigned long>(info.info.x11.window)) + " " + argv[1];
  if (std::system(command.c_str()) != 0) return Fail("import");
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
