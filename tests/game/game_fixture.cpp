/*
 * Builds a small game world for each test and reads back what the game draws. The constructor
 * writes the image sheets into a fresh folder, makes it the current one, and puts scripted input
 * and the display adapter in place. A test then makes the form with a map, sets the held keys,
 * runs frames and reads pixels from the work surface or the window. The current folder, the input
 * factory and the adapter belong to the whole process, so the destructor puts back the first two
 * and removes the adapter.
 */
#include "tests/game/game_fixture.h"

#include <SDL.h>

#include <cstring>
#include <fstream>
#include <ostream>

#include "platform/sdl/sdl_backend.h"
#include "tests/support/temp_dir.h"
#include "tests/surfaces/bitmap_loader_files.h"

namespace game_test {

namespace {

// The temporary stream closes at the end of the statement, so the file is complete on return.
// Binary mode keeps bytes that look like line ends unchanged.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

// Chip 2's pixel (3, 5) is R 130, G 48, B 80. Red stays within its byte up to chip 5.
DWORD ChipPixel(int chip, int x, int y) {
  if (chip == 0 && x == 0 && y == 0) return kKey;
  return DWORD(50 + 40 * chip) << 16 | DWORD(16 * x) << 8 | DWORD(16 * y);
}

// Undoes ChipPixel and gives chip -1 for other colours. The key colour has R 255, and 205 is no
// multiple of 40, so chip 0's pixel (0, 0) also decodes as -1.
ChipAt Decode(DWORD pixel) {
  const int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
  if (r < 50 || (r - 50) % 40 != 0 || g % 16 != 0 || b % 16 != 0) return {-1, 0, 0};
  return {(r - 50) / 40, g / 16, b / 16};
}

std::ostream& operator<<(std::ostream& os, const ChipAt& c) {
  return os << "chip " << c.chip << " (" << c.x << ", " << c.y << ")";
}

std::string MapBytes(std::uint16_t width, std::uint16_t height, const std::vector<std::uint16_t>& cells) {
  std::string b;
  // Low byte first: a width of 40 becomes the bytes 28 00 in hexadecimal.
  auto put = [&b](std::uint16_t v) {
    b.push_back(char(v & 0xFF));
    b.push_back(char(v >> 8));
  };
  put(width);
  put(height);
  for (std::uint16_t c : cells) put(c);
  return b;
}

std::string PatternMap(std::uint16_t width, std::uint16_t height, int (*cell)(int x, int y)) {
  std::vector<std::uint16_t> cells;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) cells.push_back(std::uint16_t(cell(x, y)));
  return MapBytes(width, height, cells);
}

GameTest::GameTest() : previousDir_(std::filesystem::current_path()) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string("game-") + info->test_suite_name() + "-" + info->name();
  // A parameterised test has slashes in its name, which would otherwise split the folder name into
  // nested folders.
  for (char& c : name)
    if (c == '/') c = '_';
  dir_ = vorn::test::MakeTempDir(name);
  std::filesystem::create_directories(dir_ / "data");
  std::filesystem::current_path(dir_);

  // Five chips of 16 x 16 pixels side by side, numbered from 0 at the left.
  vorn::test::BmpFile chips;
  chips.width = 80;
  chips.height = 16;
  chips.pixel = [](LONG x, LONG y) { return ChipPixel(int(x / 16), int(x % 16), int(y)); };
  WriteFile(dir_ / "data" / "map01.bmp", chips.Bytes());
  vorn::test::BmpFile figures;
  figures.width = 48;
  figures.height = 16;
  figures.pixel = [](LONG x, LONG y) { return x == 1 && y == 1 ? DWORD(0x00123456) : DWORD(0x00FFFFFF); };
  WriteFile(dir_ / "data" / "char01.bmp", figures.Bytes());

  previousInput_ = SetDirectInputFactory(script_.Factory());
  // As Project1 starts, on a video driver that needs no display.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  app_.Initialize();
  app_.OnException = [this](TObject*, const std::exception& e) { exceptions_.push_back(e.what()); };
  adapter_ = vorn::plat::sdl::InstallDisplayAdapter();
}

// The form goes first, while its adapter, input and files are still there. The working folder is
// left before it is deleted.
GameTest::~GameTest() {
  if (form_) form_->Free();
  vorn::plat::InstallAdapter(nullptr);
  SetDirectInputFactory(previousInput_);
  std::filesystem::current_path(previousDir_);
  std::filesystem::remove_all(dir_);
}

TForm1& GameTest::MakeForm(const std::optional<std::string>& map) {
  // Removes any earlier map first, so nullopt really leaves the form without one.
  std::filesystem::remove(dir_ / "data" / "map01.mpd");
  if (map) WriteFile(dir_ / "data" / "map01.mpd", *map);
  app_.CreateForm(form_);
  EXPECT_NE(form_, nullptr);
  return *form_;
}

// Clears the whole key array before setting the named keys, so keys from an earlier call are
// released. The high bit, 0x80, marks a key as down.
void GameTest::Hold(std::initializer_list<std::uint8_t> keys) {
  script_.Keys.fill(0);
  for (std::uint8_t k : keys) script_.Keys[k] = 0x80;
}

void GameTest::RunFrames(int n) {
  // Calls the form's timer handler directly, so n frames are exactly n calls, whatever the clock
  // says.
  for (int i = 0; i < n; ++i) form_->Timer1Timer(form_->Timer1);
}

ChipAt GameTest::Work(int x, int y) { return Decode(form_->WorkSurface->ReadPixel(x, y)); }

DWORD GameTest::Shown(int x, int y) {
  SDL_Surface* shown = SDL_GetWindowSurface(SDL_GetWindowFromID(Uint32(form_->Handle())));
  // The read below copies four bytes, so any other pixel size is reported as a failure; the 0
  // returned then only looks like black.
  if (!shown || shown->format->BytesPerPixel != 4) {
    ADD_FAILURE() << "the window has no 32-bit surface";
    return 0;
  }
  Uint32 raw = 0;
  // Rows are pitch bytes apart, which may be more than width times 4.
  std::memcpy(&raw, static_cast<const Uint8*>(shown->pixels) + y * shown->pitch + x * 4, 4);
  Uint8 r, g, b;
  SDL_GetRGB(raw, shown->format, &r, &g, &b);
  return DWORD(r) << 16 | DWORD(g) << 8 | b;
}

}  // namespace game_test
