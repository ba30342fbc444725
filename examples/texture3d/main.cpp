// texture3d: the texture example's program. Run it from the repository root.
#include <cstdio>

#include <vorn/vorn.h>

#include "texture_form.h"

int main() {
  try {
    Application.Initialize();
    // The display takes its display objects from the current adapter: the real display.
    const auto adapter = vorn::plat::sdl::InstallDisplayAdapter();
    Application.CreateForm(TextureForm);
    Application.Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "texture3d: %s\n", e.what());
    Application.ShowException(e);
    return 1;
  }
  return 0;
}
