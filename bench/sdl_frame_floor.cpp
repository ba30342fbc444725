// The least a windowed SDL2 program pays for 60 frames a second, as the peer of the running
// game in bench/game_cpu.sh: a 640 x 480 picture, one event pump a frame, a small rectangle of
// it changed and shown each frame, and a sleep to the next frame. The game's own share is what
// it pays above this. Runs until it is ended (SIGTERM).
//   sdl_frame_floor [SCALE]
// At scale 1 it draws into the window surface and updates the changed rectangle. At a larger
// scale it asks SDL for a window SCALE times as large showing the picture through a renderer
// with a logical size of 640 x 480 and integer scaling, the way SDL2 programs get sharp pixels:
// the picture is a streaming texture of which the changed rectangle is updated, then copied
// and presented. The renderer is SDL's software one: a virtual X server has no GPU, and a GL
// renderer there would be a software rasterizer drawing through the CPU all the same.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
  const int scale = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // as the library does
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("FRAME FLOOR", 100, 100, 640 * scale, 480 * scale, SDL_WINDOW_SHOWN);
  if (!window) return 1;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  if (scale == 1) {
    surface = SDL_GetWindowSurface(window);
    if (!surface) return 1;
  } else {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer || SDL_RenderSetLogicalSize(renderer, 640, 480) != 0 || SDL_RenderSetIntegerScale(renderer, SDL_TRUE) != 0)
      return 1;
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 640, 480);
    if (!texture) return 1;
  }
  using Clock = std::chrono::steady_clock;
  constexpr auto kFrame = std::chrono::nanoseconds(1'000'000'000 / 60);
  auto next = Clock::now();
  std::array<Uint32, 40 * 8> pixels{};
  bool running = true;
  for (std::uint32_t frame = 0; running; ++frame) {
    for (SDL_Event e; SDL_PollEvent(&e);) running = e.type != SDL_QUIT;
    const SDL_Rect corner{0, 0, 40, 8};  // like the game's counter: a small part changes
    if (surface) {
      SDL_FillRect(surface, &corner, frame);
      SDL_UpdateWindowSurfaceRects(window, &corner, 1);
    } else {
      pixels.fill(frame);
      SDL_UpdateTexture(texture, &corner, pixels.data(), 40 * 4);
      SDL_RenderClear(renderer);
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
      SDL_RenderPresent(renderer);
    }
    next += kFrame;
    std::this_thread::sleep_until(next);
  }
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
