#include "input/devices/sdl/detail/x11_keymap.h"

#include <linux/input-event-codes.h>

#include <array>
#include <cstdint>
#include <utility>

#include "input/devices/sdl/detail/sdl_keymap.h"

// Last: Xlib's macros (None, Bool, Status, ...) must not meet our headers.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace vorn::devices {

namespace {

// X key code -> key code of the keyboard state (0 for none), through the scancode tables.
const std::array<std::uint8_t, 256>& KeyOfXKeycode() {
  static const std::array<std::uint8_t, 256> table = [] {
    std::array<std::uint8_t, 256> t{};
    for (const TEvdevScancode& e : EvdevScancodeTable()) {
      const int x = e.EvdevCode + 8;
      if (x >= int(t.size())) continue;
      for (const TScancodeKey& k : ScancodeKeyTable())
        if (k.Scancode == e.Scancode) t[std::size_t(x)] = k.Key;
    }
    return t;
  }();
  return table;
}

// Whether the server numbers keys as Linux input codes plus 8 (older keyboard drivers did
// not), judged by keys whose codes differ between the two numberings. Xlib answers from its
// cached keyboard mapping after the first call.
bool UsesLinuxKeycodes(Display* display) {
  static Display* checked = nullptr;
  static bool answer = false;
  if (display != checked) {
    checked = display;
    answer = XKeysymToKeycode(display, XK_Escape) == KEY_ESC + 8 && XKeysymToKeycode(display, XK_Up) == KEY_UP + 8 &&
             XKeysymToKeycode(display, XK_Right) == KEY_RIGHT + 8;
  }
  return answer;
}

// The X connection and window of an SDL window; a null display when it is not on X.
std::pair<Display*, Window> XWindowOf(HWND hwnd) {
  SDL_Window* window = SDL_GetWindowFromID(static_cast<Uint32>(hwnd));
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {nullptr, 0};
  return {info.info.x11.display, info.info.x11.window};
}

Display* XDisplayOf(HWND hwnd) { return XWindowOf(hwnd).first; }

}  // namespace

bool ReadX11Keyboard(HWND window, BYTE* keys) {
  if (window == NullHWND) return false;
  Display* display = XDisplayOf(window);
  if (!display || !UsesLinuxKeycodes(display)) return false;
  char map[32];
  XQueryKeymap(display, map);
  const auto& keyOf = KeyOfXKeycode();
  for (int x = 8; x < 256; ++x)
    if ((map[x / 8] >> (x % 8)) & 1)
      if (const std::uint8_t key = keyOf[std::size_t(x)]) keys[key] = 0x80;
  return true;
}

bool X11WindowHasFocus(HWND window) {
  if (window == NullHWND) return false;
  const auto [display, xwindow] = XWindowOf(window);
  if (!display) return false;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  return focus == xwindow;
}

}  // namespace vorn::devices
