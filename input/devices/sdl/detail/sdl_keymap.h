// SDL scancodes (USB usage based) to the key codes of the 256-byte keyboard state, and Linux
// input event codes to SDL scancodes. Kept free of <SDL.h> so that tests can check the tables;
// the scancodes are SDL_Scancode values.
#pragma once

#include <cstdint>
#include <span>

namespace vorn::devices {

struct TScancodeKey {
  int Scancode;
  std::uint8_t Key;
};

// One entry per key of a PC keyboard (main block, function keys, editing and arrow keys,
// numeric pad, Windows and Japanese keys, the common media keys).
std::span<const TScancodeKey> ScancodeKeyTable();

struct TEvdevScancode {
  int EvdevCode;  // a Linux input event code (KEY_...)
  int Scancode;
};

// One entry for each key of ScancodeKeyTable(): its Linux input event code.
std::span<const TEvdevScancode> EvdevScancodeTable();

}  // namespace vorn::devices
