// Window ↔ full screen: run it from the repository root (it shows data/map01.bmp) and press
// Alt+Enter. Full screen uses a real display mode where the display offers 640 x 480, and
// otherwise covers the desktop with the picture scaled.
#include <cstdio>

#include <vorn/vorn.h>

#include "switch_form.h"

int main() {
  try {
    Application.Initialize();
    const auto adapter = vorn::plat::sdl::InstallDisplayAdapter();
    TSwitchForm* form = nullptr;
    Application.CreateForm(form);
    Application.Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "window_switch: %s\n", e.what());
    return 1;
  }
  return 0;
}
