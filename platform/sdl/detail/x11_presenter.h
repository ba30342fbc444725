/// \file
/// Windowed presents on X without a round trip: a window's picture kept in memory shared with
/// the X server and shown from there on a connection of the presenter's own.
/// \ingroup platform
#pragma once

/// \addtogroup platform
/// @{

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/pixel_buffer.h"

struct SDL_Window;

namespace vorn::plat::sdl {

/// Shows pictures in one X window through memory shared with the X server. A present sends the
/// changed rectangles and returns at once; SDL's window surface waits for the server on every
/// update, a round trip and two more wake-ups a frame. The picture is written again only after
/// the server has said it read the last one shown, so no present tears another. The presenter
/// talks to the server on its own connection, so its events and errors never reach SDL's.
/// Where the server offers the Present extension, synced presents go through it: the picture's
/// pixmap is presented at the next vertical blank and the completion event ends the wait.
class X11Presenter {
 public:
  /// A presenter for the window, or null where it cannot work: not an X window, a server that
  /// cannot share memory with this process (another machine), a visual of no layout of ours.
  static std::unique_ptr<X11Presenter> ForWindow(SDL_Window* window);
  ~X11Presenter();
  X11Presenter(const X11Presenter&) = delete;
  X11Presenter& operator=(const X11Presenter&) = delete;

  /// The picture of a window `width` × `height`, free to be written: made anew at another size
  /// (its pixels are then undefined), otherwise holding what was last written. Waits for the
  /// server to finish reading the last present, a bounded time. Empty once the connection or
  /// the window has failed; the presenter is then of no more use.
  std::optional<PixelBuffer> Picture(int width, int height);

  /// Sends these rectangles of the picture to the same place in the window. Without `synced`
  /// it returns without waiting for the server; with it, where the server offers the Present
  /// extension, they are shown at the next vertical blank and it returns once they have been
  /// (a bounded wait), so that a late frame waits for no more than the next blank; with no
  /// rectangles to show it waits for the next blank all the same.
  void Show(std::span<const RECT> rects, bool synced = false);

  /// Whether synced presents wait for the server's vertical blank (it offers the Present
  /// extension and pixmaps of shared memory).
  bool Synced() const;

 private:
  struct State;
  struct Key {};

 public:
  /// Made by ForWindow only (Key cannot be named elsewhere).
  X11Presenter(Key, std::unique_ptr<State> state);

 private:
  std::unique_ptr<State> s_;
};

}  // namespace vorn::plat::sdl

/// @}
