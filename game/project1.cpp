// Project1: the game test's program.
#include <cstdio>

#include "framework/application.h"
#include "framework/dialogs.h"
#include "framework/exceptions.h"
#include "game/unit1.h"
#include "platform/sdl/sdl_backend.h"

namespace {
// Runs before the initialisers of every library the game loads (SDL alone brings dozens), so a
// SIGTERM during start-up already ends the game in order instead of killing it.
void CatchSignalsFirst(int, char**, char**) { vorn::CatchTerminationSignals(); }
[[gnu::used, gnu::section(".preinit_array")]] void (*catchSignalsFirst)(int, char**, char**) = CatchSignalsFirst;
}  // namespace

int main() {
  try {
    Application.Initialize();
    // The display component takes its display objects from the current adapter: the real one.
    const auto adapter = vorn::plat::sdl::InstallDisplayAdapter();
    Application.CreateForm(Form1);
    Application.Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Project1: %s\n", EnglishMessage(e).c_str());
    // On a desktop the message is shown in a box as well; without one the line says it all.
    if (CanShowMessageBoxes()) Application.ShowException(e);
    return 1;
  }
  return 0;
}
