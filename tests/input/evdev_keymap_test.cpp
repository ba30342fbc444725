// The Linux input codes by which X servers number keys, mapped through SDL scancodes to the key
// codes of the keyboard state: every key of the scancode table is reachable, and no code twice.
#include <SDL.h>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <map>
#include <set>

#include "input/devices/dinput_keys.h"
#include "input/devices/sdl/detail/sdl_keymap.h"

using namespace vorn::devices;

namespace {

TEST(EvdevKeymap, ReachesEveryKeyOfTheScancodeTableOnce) {
  std::map<int, int> keyOfScancode;
  for (const TScancodeKey& k : ScancodeKeyTable()) keyOfScancode.emplace(k.Scancode, k.Key);

  std::map<int, int> keyOfEvdev;
  std::set<int> reached;
  for (const TEvdevScancode& e : EvdevScancodeTable()) {
    const auto it = keyOfScancode.find(e.Scancode);
    ASSERT_NE(it, keyOfScancode.end()) << "evdev " << e.EvdevCode << ": scancode " << e.Scancode << " has no key";
    EXPECT_TRUE(keyOfEvdev.emplace(e.EvdevCode, it->second).second) << "evdev " << e.EvdevCode << " twice";
    EXPECT_LT(e.EvdevCode + 8, 256) << "beyond X's key codes";
    reached.insert(it->second);
  }
  for (const auto& [scancode, key] : keyOfScancode)
    EXPECT_TRUE(reached.count(key)) << SDL_GetScancodeName(SDL_Scancode(scancode)) << " unreachable";

  const std::pair<int, int> expected[] = {{KEY_ESC, DIK_ESCAPE}, {KEY_Z, DIK_Z},           {KEY_UP, DIK_UP},
                                          {KEY_DOWN, DIK_DOWN},  {KEY_LEFT, DIK_LEFT},     {KEY_RIGHT, DIK_RIGHT},
                                          {KEY_KP8, DIK_NUMPAD8}, {KEY_KPENTER, DIK_NUMPADENTER},
                                          {KEY_RIGHTCTRL, DIK_RCONTROL}, {KEY_YEN, DIK_YEN}};
  for (const auto& [evdev, key] : expected) EXPECT_EQ(keyOfEvdev[evdev], key) << "evdev " << evdev;
}

}  // namespace
