// Uses the library through its umbrella header: starts the application, takes the real
// display's adapter (SDL's off-screen driver in the test) and reads its driver list through a
// display-side call.
#include <vorn/vorn.h>

#include <cstdio>

// Built with a later standard than the library's C++20, the program keeps its own.
#ifdef VORN_EXPECT_LATER_STANDARD
static_assert(__cplusplus > 202002L, "the library's flags overrode the program's language standard");
#endif

int main() {
  Application.Initialize();
  const auto adapter = vorn::plat::sdl::InstallDisplayAdapter();
  TStringList drivers;
  DirectDrawEnumerateA(EnumDriverNames, &drivers);
  std::printf("vorn %s, %d driver(s), first: %s\n", VORN_VERSION_STRING, drivers.Count(),
              drivers.Count() > 0 ? drivers[0].c_str() : "none");
  vorn::plat::InstallAdapter(nullptr);
  return drivers.Count() > 0 ? 0 : 1;
}
