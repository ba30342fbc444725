// Checks a screenshot of the game's window against the picture the game must show, computed here
// from the map file and the chip sheet alone:
//
//   picture_check SHOT.ppm MAP.mpd CHIPS.bmp VPX VPY
//
// Exit 0 when the screenshot (binary PPM, 640 x 480) shows the view at (VPX, VPY); otherwise 1
// with the first differences on stderr (2 for unreadable input). The picture: the back colour
// (the chip sheet's corner pixel) everywhere, the view's 64 x 64 pixels enlarged twice in the
// top-left corner, and the 320 x 240 work surface in the lower-right quarter: the chips (up to
// five columns and rows, four at the map's far edge) on black, and five status lines of black
// text on white. The text itself is not predicted: each line's box must start with its white
// background, hold both white and black, and the band of the status lines must hold nothing else.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Rgb = std::array<std::uint8_t, 3>;
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr int kChip = 16;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
  Rgb& at(int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
  const Rgb& at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("cannot open ") + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned Le(const std::string& b, std::size_t at, int bytes) {
  if (at + std::size_t(bytes) > b.size()) throw std::runtime_error("file too short");
  unsigned v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | std::uint8_t(b[at + std::size_t(i)]);
  return v;
}

// A binary PPM (P6, maxval 255) as ImageMagick writes it.
Image ReadPpm(const char* path) {
  const std::string b = ReadAll(path);
  std::size_t pos = 0;
  auto token = [&] {
    while (pos < b.size() && (std::isspace(std::uint8_t(b[pos])) || b[pos] == '#')) {
      if (b[pos] == '#')
        while (pos < b.size() && b[pos] != '\n') ++pos;
      else
        ++pos;
    }
    const std::size_t start = pos;
    while (pos < b.size() && !std::isspace(std::uint8_t(b[pos]))) ++pos;
    return b.substr(start, pos - start);
  };
  if (token() != "P6") throw std::runtime_error("not a binary PPM");
  Image img;
  img.width = std::stoi(token());
  img.height = std::stoi(token());
  if (token() != "255") throw std::runtime_error("PPM maxval is not 255");
  ++pos;  // the one whitespace before the pixels
  if (img.width <= 0 || img.height <= 0 || b.size() - pos < std::size_t(img.width) * std::size_t(img.height) * 3)
    throw std::runtime_error("PPM pixels missing");
  img.pixels.resize(std::size_t(img.width) * std::size_t(img.height));
  for (Rgb& p : img.pixels)
    for (auto& c : p) c = std::uint8_t(b[pos++]);
  return img;
}

// An uncompressed 24-bit BMP, bottom-up or top-down.
Image ReadBmp24(const char* path) {
  const std::string b = ReadAll(path);
  if (b.compare(0, 2, "BM") != 0) throw std::runtime_error("not a BMP");
  const unsigned offset = Le(b, 10, 4);
  const int width = int(Le(b, 18, 4));
  const int height = int(Le(b, 22, 4));
  if (Le(b, 28, 2) != 24 || Le(b, 30, 4) != 0) throw std::runtime_error("not an uncompressed 24-bit BMP");
  Image img;
  img.width = width;
  img.height = std::abs(height);
  img.pixels.resize(std::size_t(img.width) * std::size_t(img.height));
  const std::size_t row = (std::size_t(width) * 3 + 3) & ~std::size_t(3);
  for (int y = 0; y < img.height; ++y) {
    const std::size_t start = offset + row * std::size_t(height > 0 ? img.height - 1 - y : y);
    for (int x = 0; x < width; ++x) {
      const std::size_t p = start + std::size_t(x) * 3;
      img.at(x, y) = {std::uint8_t(Le(b, p + 2, 1)), std::uint8_t(Le(b, p + 1, 1)), std::uint8_t(Le(b, p, 1))};
    }
  }
  return img;
}

struct Map {
  int width = 0;
  int height = 0;
  std::string bytes;
  // Cells the file does not hold are 0; a cell cut after its first byte is that byte.
  int Cell(int x, int y) const {
    const std::size_t at = 4 + 2 * (std::size_t(y) * std::size_t(width) + std::size_t(x));
    const unsigned lo = at < bytes.size() ? std::uint8_t(bytes[at]) : 0;
    const unsigned hi = at + 1 < bytes.size() ? std::uint8_t(bytes[at + 1]) : 0;
    return int(hi << 8 | lo);
  }
};

Map ReadMap(const char* path) {
  Map m;
  m.bytes = ReadAll(path);
  m.width = m.bytes.size() >= 2 ? int(Le(m.bytes, 0, 2)) : 0;
  m.height = m.bytes.size() >= 4 ? int(Le(m.bytes, 2, 2)) : 0;
  return m;
}

// The 320 x 240 work surface the game composes for the view at (vx, vy).
Image WorkSurface(const Map& map, const Image& chips, int vx, int vy) {
  Image work{320, 240, std::vector<Rgb>(320 * 240, kBlack)};
  const Rgb key = chips.at(0, 0);
  const int maxX = std::max(0, (map.width - 4) * kChip);
  const int maxY = std::max(0, (map.height - 4) * kChip);
  const int columns = std::min(vx == maxX ? 4 : 5, map.width - vx / kChip);
  const int rows = std::min(vy == maxY ? 4 : 5, map.height - vy / kChip);
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) {
      const int c = map.Cell(vx / kChip + i, vy / kChip + j);
      if ((c + 1) * kChip > chips.width) continue;  // not on the sheet: nothing drawn
      for (int py = 0; py < kChip; ++py)
        for (int px = 0; px < kChip; ++px) {
          const int x = i * kChip - vx % kChip + px, y = j * kChip - vy % kChip + py;
          const Rgb& p = chips.at(c * kChip + px, py);
          if (x >= 0 && y >= 0 && x < 320 && y < 240 && p != key) work.at(x, y) = p;
        }
    }
  return work;
}

struct TextBox {
  int x, y;
};
constexpr TextBox kLines[] = {{10, 140}, {60, 140}, {10, 160}, {10, 180}, {10, 200}};
constexpr int kBandTop = 140, kBandBottom = 220, kBandRight = 300;
constexpr int kLineHeight = 12;

int Check(const Image& shot, const Map& map, const Image& chips, int vx, int vy) {
  if (shot.width != 640 || shot.height != 480) {
    std::fprintf(stderr, "screenshot is %d x %d, not 640 x 480\n", shot.width, shot.height);
    return 1;
  }
  const Image work = WorkSurface(map, chips, vx, vy);
  const Rgb back = chips.at(0, 0);
  int differences = 0;
  auto differ = [&](int x, int y, const Rgb& want, const char* what) {
    if (++differences <= 5)
      std::fprintf(stderr, "(%d, %d) %s: want %02x%02x%02x, got %02x%02x%02x\n", x, y, what, want[0], want[1],
                   want[2], shot.at(x, y)[0], shot.at(x, y)[1], shot.at(x, y)[2]);
  };
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      Rgb want = back;
      const char* what = "back colour";
      if (x < 128 && y < 128) {
        want = work.at(x / 2, y / 2);
        what = "enlarged view";
      } else if (x >= 320 && y >= 240) {
        const int wx = x - 320, wy = y - 240;
        if (wy >= kBandTop && wy < kBandBottom && wx < kBandRight) {
          if (shot.at(x, y) != kBlack && shot.at(x, y) != kWhite) differ(x, y, kWhite, "status text");
          continue;
        }
        want = work.at(wx, wy);
        what = "work surface";
      }
      if (shot.at(x, y) != want) differ(x, y, want, what);
    }
  for (const TextBox& line : kLines) {
    const int x0 = 320 + line.x, y0 = 240 + line.y;
    bool white = false, black = false;
    for (int y = y0; y < y0 + kLineHeight; ++y)
      for (int x = x0; x < x0 + 40; ++x) (shot.at(x, y) == kWhite ? white : black) = true;
    if (shot.at(x0, y0) != kWhite) differ(x0, y0, kWhite, "status line's background");
    if (!white || !black) differ(x0, y0, kWhite, "status line without text");
  }
  if (differences > 5) std::fprintf(stderr, "... %d differences in all\n", differences);
  return differences == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s SHOT.ppm MAP.mpd CHIPS.bmp VPX VPY\n", argv[0]);
    return 2;
  }
  try {
    return Check(ReadPpm(argv[1]), ReadMap(argv[2]), ReadBmp24(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "picture_check: %s\n", e.what());
    return 2;
  }
}
