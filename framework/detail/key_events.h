// Key and text events of SDL's stream as window messages (key_events.cpp). A form's window
// watches them while it exists; the messages are posted, so handlers run from the message loop
// and never inside SDL's event pump.
#pragma once

#include <string>

#include "platform/wintypes.h"

namespace vorn::ws {

// Starts and ends the watch for one window's key and text events.
void WatchKeyEvents(HWND hwnd);
void UnwatchKeyEvents(HWND hwnd);

// The text of a WM_IME_COMPOSITION posted for a window, by the message's WParam; taken once.
// Empty for a message already taken or too old (only the last 64 texts are kept).
struct TPostedText {
  std::string Text;
  int Start = 0;   // composition: cursor, in characters
  int Length = 0;  // composition: selected characters
};
TPostedText TakePostedText(WPARAM id);

}  // namespace vorn::ws
