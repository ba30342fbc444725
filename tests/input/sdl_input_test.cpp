// The SDL device layer: its scancode table, hat values, and what it does on a display without
// a keyboard (SDL's offscreen driver), where no key can be pressed and no window has focus.
#include "input/devices/sdl/detail/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "input/devices/dinput_keys.h"
#include "input/devices/sdl/detail/sdl_devices.h"
#include "input/devices/sdl/detail/sdl_keymap.h"

using namespace vorn::devices;

namespace {

// Checks the SDL layer from its tables up to live devices. KeyOf turns the scancode table into a
// map and fails the calling test if a scancode is listed twice, so the lookups after it are
// unambiguous. The keymap and hat tests work on plain values; the last test creates the SDL-backed
// interface, ties a keyboard to a hidden window, and follows it from a refused foreground
// acquisition to a background read, then tries a mouse and the joystick listing.
std::map<int, int> KeyOf() {
  std::map<int, int> keyOf;
  for (const TScancodeKey& k : ScancodeKeyTable()) EXPECT_TRUE(keyOf.emplace(k.Scancode, k.Key).second) << k.Scancode;
  return keyOf;
}

TEST(SdlKeymap, MapsTheKeysTheTablesUseToTheirKeyCodes) {
  const std::map<int, int> keyOf = KeyOf();
  const std::pair<SDL_Scancode, int> expected[] = {
      {SDL_SCANCODE_UP, DIK_UP},
      {SDL_SCANCODE_DOWN, DIK_DOWN},
      {SDL_SCANCODE_LEFT, DIK_LEFT},
      {SDL_SCANCODE_RIGHT, DIK_RIGHT},
      {SDL_SCANCODE_KP_1, DIK_NUMPAD1},
      {SDL_SCANCODE_KP_2, DIK_NUMPAD2},
      {SDL_SCANCODE_KP_3, DIK_NUMPAD3},
      {SDL_SCANCODE_KP_4, DIK_NUMPAD4},
      {SDL_SCANCODE_KP_6, DIK_NUMPAD6},
      {SDL_SCANCODE_KP_7, DIK_NUMPAD7},
      {SDL_SCANCODE_KP_8, DIK_NUMPAD8},
      {SDL_SCANCODE_KP_9, DIK_NUMPAD9},
      {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
      {SDL_SCANCODE_RETURN, DIK_RETURN},
      {SDL_SCANCODE_Z, DIK_Z},
      {SDL_SCANCODE_X, DIK_X},
      {SDL_SCANCODE_C, DIK_C},
      {SDL_SCANCODE_A, DIK_A},
      {SDL_SCANCODE_S, DIK_S},
      {SDL_SCANCODE_D, DIK_D},
      {SDL_SCANCODE_1, DIK_1},
      {SDL_SCANCODE_9, DIK_9},
      {SDL_SCANCODE_0, DIK_0},
      {SDL_SCANCODE_SPACE, DIK_SPACE},
      {SDL_SCANCODE_ESCAPE, DIK_ESCAPE},
      {SDL_SCANCODE_RCTRL, DIK_RCONTROL},
      {SDL_SCANCODE_KP_DIVIDE, DIK_DIVIDE},
      {SDL_SCANCODE_SLASH, DIK_SLASH},
  };
  for (const auto& [scancode, key] : expected) {
    // Looked up with find, so that a missing scancode is reported as missing and not as a wrong
    // key code; the assertion also guards the dereference below.
    auto it = keyOf.find(scancode);
    ASSERT_NE(it, keyOf.end()) << SDL_GetScancodeName(scancode);
    EXPECT_EQ(it->second, key) << SDL_GetScancodeName(scancode);
  }
  // Every letter, digit and function key of a PC keyboard is there.
  for (int sc = SDL_SCANCODE_A; sc <= SDL_SCANCODE_F12; ++sc)
    EXPECT_TRUE(keyOf.count(sc)) << SDL_GetScancodeName(SDL_Scancode(sc));
  // PrintScreen directly follows F12 in SDL's numbering (70 after 69), so the two loops together
  // cover one unbroken run from A to the keypad's period.
  for (int sc = SDL_SCANCODE_PRINTSCREEN; sc <= SDL_SCANCODE_KP_PERIOD; ++sc)
    EXPECT_TRUE(keyOf.count(sc)) << SDL_GetScancodeName(SDL_Scancode(sc));
}

TEST(SdlKeymap, NoTwoScancodesShareAKeyCodeExceptOneKeyWithTwoUsages) {
  // The pairs allowed to share a key code, each as a complete set.
  const std::set<std::set<int>> intended = {{SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_NONUSHASH},
                                            {SDL_SCANCODE_MUTE, SDL_SCANCODE_AUDIOMUTE}};
  std::map<int, std::set<int>> scancodesOf;
  for (const TScancodeKey& k : ScancodeKeyTable()) {
    EXPECT_NE(k.Key, 0) << k.Scancode;
    // SDL's keyboard state has SDL_NUM_SCANCODES entries, so a scancode at or above that would
    // have no entry there.
    EXPECT_LT(k.Scancode, SDL_NUM_SCANCODES);
    scancodesOf[k.Key].insert(k.Scancode);
  }
  for (const auto& [key, scancodes] : scancodesOf) {
    if (scancodes.size() > 1) {
      // The whole set is compared, so a third scancode joining an intended pair fails as well.
      EXPECT_TRUE(intended.count(scancodes)) << "key code " << key;
    }
  }
}

TEST(SdlDevices, HatPositionsBecomeHundredthsOfADegree) {
  // Angles run clockwise from up in steps of 4500, so left-down is 225 degrees, 22500. The centre
  // needs a value outside the circle, because 0 already means up.
  const std::pair<Uint8, DWORD> cases[] = {
      {SDL_HAT_CENTERED, 0xFFFFFFFF}, {SDL_HAT_UP, 0},       {SDL_HAT_RIGHTUP, 4500},   {SDL_HAT_RIGHT, 9000},
      {SDL_HAT_RIGHTDOWN, 13500},     {SDL_HAT_DOWN, 18000}, {SDL_HAT_LEFTDOWN, 22500}, {SDL_HAT_LEFT, 27000},
      {SDL_HAT_LEFTUP, 31500},
  };
  for (const auto& [hat, pov] : cases) EXPECT_EQ(PovFromHat(hat), pov) << int(hat);
}

TEST(SdlDevices, WithoutTheFocusAForegroundKeyboardCannotBeAcquired) {
  TDirectInput directInput;
  ASSERT_EQ(DirectInputCreateSDL(DIRECTINPUT_VERSION, directInput), DI_OK);
  // Hidden and not shown later, so it cannot take the focus that the foreground level asks for.
  SDL_Window* window = SDL_CreateWindow("input", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  // The layer's window handles are SDL window IDs, not pointers.
  const HWND hwnd{SDL_GetWindowID(window)};

  TDirectInputDevice keyboard;
  ASSERT_EQ(directInput->CreateDevice(GUID_SysKeyboard, keyboard), DI_OK);
  ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
  ASSERT_EQ(keyboard->SetCooperativeLevel(hwnd, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
  EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);  // a hidden window has no focus

  // In the background it reads; nothing is held on this display.
  ASSERT_EQ(keyboard->SetCooperativeLevel(hwnd, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DI_OK);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  BYTE keys[DIKEYBOARDSTATE_SIZE];
  // Filled with a value other than 0 beforehand, so the 256 zeros counted below show that the read
  // wrote every byte.
  std::fill(std::begin(keys), std::end(keys), BYTE{0xEE});
  ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
  EXPECT_EQ(std::count(std::begin(keys), std::end(keys), 0), 256);

  TDirectInputDevice mouse;
  ASSERT_EQ(directInput->CreateDevice(GUID_SysMouse, mouse), DI_OK);
  ASSERT_EQ(mouse->SetDataFormat(&c_dfDIMouse), DI_OK);
  EXPECT_EQ(mouse->Acquire(), DI_OK);  // the platform's default level: non-exclusive background
  DIMOUSESTATE state{};
  EXPECT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);

  int found = 0;
  // Captures nothing, so it converts to the plain function pointer the enumeration takes; the
  // counter travels through the void pointer instead. Returning DIENUM_CONTINUE keeps the listing
  // going to the last joystick.
  auto count = [](const DIDEVICEINSTANCEA*, void* n) -> BOOL {
    ++*static_cast<int*>(n);
    return DIENUM_CONTINUE;
  };
  EXPECT_EQ(directInput->EnumDevices(DIDEVTYPE_JOYSTICK, count, &found, DIEDFL_ATTACHEDONLY), DI_OK);
  // Compared with SDL's own count and not with 0, so the test also holds on a machine with a
  // joystick plugged in.
  EXPECT_EQ(found, SDL_NumJoysticks());
  TDirectInputDevice missing;
  // An index far above any real joystick count, so the device is unknown wherever the test runs.
  EXPECT_EQ(directInput->CreateDevice(JoystickInstanceGuid(0x7FFFFFF0), missing), DIERR_DEVICENOTREG);

  // The devices and the interface go before the window, as the keyboard's cooperative level still
  // names it.
  keyboard.reset();
  mouse.reset();
  directInput.reset();
  SDL_DestroyWindow(window);
}

}  // namespace
