// SDL scancodes (USB usage based) to the key codes of the 256-byte keyboard state. Kept free
// of <SDL.h> so that tests can check the table; the scancodes are SDL_Scancode values.
#pragma once

#include <cstdint>
#include <span>

struct TScancodeKey {
  int Scancode;
  std::uint8_t Key;
};

// One entry per key of a PC keyboard (main block, function keys, editing and arrow keys,
// numeric pad, Windows and Japanese keys, the common media keys).
std::span<const TScancodeKey> ScancodeKeyTable();
