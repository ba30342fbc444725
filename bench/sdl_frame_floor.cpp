// The least a windowed SDL2 program pays for 60 frames a second, as the peer of the running
// game in bench/game_cpu.sh: a 640 x 480 window surface, one event pump a frame, a small
// rectangle of the surface changed and shown each frame, and a sleep to the next frame. The
// game's own share is what it pays above this. Runs until it is ended (SIGTERM).
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <thread>

int main(int, char**) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // as the library does
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("FRAME FLOOR", 100, 100, 640, 480, SDL_WINDOW_SHOWN);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface) return 1;
  using Clock = std::chrono::steady_clock;
  constexpr auto kFrame = std::chrono::nanoseconds(1'000'000'000 / 60);
  auto next = Clock::now();
  bool running = true;
  for (std::uint32_t frame = 0; running; ++frame) {
    for (SDL_Event e; SDL_PollEvent(&e);) running = e.type != SDL_QUIT;
    const SDL_Rect corner{0, 0, 40, 8};  // like the game's counter: a small part changes
    SDL_FillRect(surface, &corner, frame);
    SDL_UpdateWindowSurfaceRects(window, &corner, 1);
    next += kFrame;
    std::this_thread::sleep_until(next);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
