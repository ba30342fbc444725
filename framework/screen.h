// Screen: the desktop as the framework reports it (SDL's desktop display mode of display 0;
// SDL's video is started on first use).
#pragma once

class TScreen {
 public:
  int Width() const;
  int Height() const;
};

extern TScreen Screen;
