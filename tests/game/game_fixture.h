// The game form as the program makes it (SDL's dummy video driver, the real display adapter on
// it), with the keyboard scripted, in a working folder of its own whose data/ the test writes:
// a map, and a chip sheet whose every pixel says which chip and which chip pixel it is.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/application.h"
#include "game/unit1.h"
#include "input/device_layer.h"
#include "input/devices/scripted/detail/scripted_input.h"
#include "platform/adapter.h"

namespace game_test {

// Chip sheet pixels: chip n's pixel (x, y) is 0x00RRGGBB with R = 50 + 40 n, G = 16 x, B = 16 y,
// except chip 0's (0, 0), which holds the key colour.
inline constexpr DWORD kKey = 0x00FF00FF;
DWORD ChipPixel(int chip, int x, int y);
struct ChipAt {  // what a work-surface pixel shows, decoded
  int chip;      // -1: not a chip pixel
  int x;
  int y;
  friend bool operator==(const ChipAt&, const ChipAt&) = default;
};
ChipAt Decode(DWORD pixel);
std::ostream& operator<<(std::ostream& os, const ChipAt& c);

// Map file bytes: the header, then cells row by row.
std::string MapBytes(std::uint16_t width, std::uint16_t height, const std::vector<std::uint16_t>& cells);
// A width x height map whose cell (x, y) is cell(x, y).
std::string PatternMap(std::uint16_t width, std::uint16_t height, int (*cell)(int x, int y));

class GameTest : public ::testing::Test {
 protected:
  GameTest();
  ~GameTest() override;

  // Writes data/map01.mpd (none at all for nullopt) and makes the form.
  TForm1& MakeForm(const std::optional<std::string>& map);
  // Exactly these keys are held.
  void Hold(std::initializer_list<std::uint8_t> keys);
  void RunFrames(int n);
  // The work surface's pixel, decoded.
  ChipAt Work(int x, int y);
  // The window's pixel (client coordinates) as 0x00RRGGBB.
  DWORD Shown(int x, int y);

  std::filesystem::path previousDir_;
  std::filesystem::path dir_;
  vorn::devices::TScriptedInput script_;
  TDirectInputFactory previousInput_;
  TApplication app_{nullptr};
  std::shared_ptr<vorn::plat::VirtualAdapter> adapter_;
  TForm1* form_ = nullptr;
  std::vector<std::string> exceptions_;  // messages the application was handed
};

}  // namespace game_test
