// Bounded waiting for what a real X server does in its own time, for the tests that run under
// with_xvfb.sh.
#pragma once

#include <SDL.h>

#include <chrono>
#include <functional>
#include <thread>

namespace vorn::test {

// Polls until done(), for at most 5 s; nothing else runs in between.
inline bool Before5s(const std::function<bool()>& done) {
  using namespace std::chrono_literals;
  const auto end = std::chrono::steady_clock::now() + 5s;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

// Polls until done() (pumping SDL's events in between), for at most 5 s.
inline bool Within5s(const std::function<bool()>& done) {
  return Before5s([&] {
    SDL_PumpEvents();
    return done();
  });
}

}  // namespace vorn::test
