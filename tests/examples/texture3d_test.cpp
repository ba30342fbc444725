// The texture example's form as its program runs it, on SDL's dummy video driver, in a working
// folder of its own holding the sample picture: the texture is made, loaded and drawn.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "texture_form.h"
#include "framework/application.h"
#include "framework/detail/cp932.h"
#include "framework/window_api.h"
#include "platform/sdl/sdl_backend.h"
#include "tests/log_reader.h"
#include "tests/support/temp_dir.h"

namespace {

class Texture3DExampleTest : public ::testing::Test {
 protected:
  Texture3DExampleTest() : previousDir_(std::filesystem::current_path()) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = vorn::test::MakeTempDir(std::string("texture3d-") + info->name());
    std::filesystem::create_directories(dir_ / "data");
    std::filesystem::copy_file(std::filesystem::path(VORN_DATA_DIR) / "char01.bmp", dir_ / "data" / "char01.bmp");
    std::filesystem::current_path(dir_);
    vorn::LogFile = TDebugLogFile(std::string("vorn-texture3d-") + info->name() + ".debug");
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    app_.Initialize();
    adapter_ = vorn::plat::sdl::InstallDisplayAdapter();
  }
  ~Texture3DExampleTest() override {
    if (TextureForm) TextureForm->Free();
    TextureForm = nullptr;
    vorn::plat::InstallAdapter(nullptr);
    std::remove(vorn::LogFile.Path().c_str());
    vorn::LogFile = TDebugLogFile("vorn.debug");
    std::filesystem::current_path(previousDir_);
    std::filesystem::remove_all(dir_);
  }

  std::filesystem::path previousDir_;
  std::filesystem::path dir_;
  TApplication app_{nullptr};
  std::shared_ptr<vorn::plat::VirtualAdapter> adapter_;
};

TEST_F(Texture3DExampleTest, TheFormDrawsItsTextureEveryFrameAndLogsTheSearch) {
  app_.CreateForm(TextureForm);
  ASSERT_NE(TextureForm, nullptr);
  TVorn& vorn = *TextureForm->Vorn1;
  ASSERT_TRUE(vorn.D3DDevice);
  ASSERT_TRUE(TextureForm->Texture && !TextureForm->Texture->IsLost());
  TVornGenSurface& texture = *TextureForm->Texture;
  EXPECT_EQ(texture.FDesc.ddpfPixelFormat.dwRGBBitCount, 16u);  // the first wish, 5-6-5
  EXPECT_EQ(texture.FColorKey, texture.ReadPixel(1, 1));

  const std::vector<std::string> log = ReadLogLines(vorn::LogFile.Path());
  const std::string search = vorn::detail::Utf8ToCp932("指定のテクスチャフォーマットを探索します…");
  EXPECT_NE(std::find_if(log.begin(), log.end(), [&](const std::string& l) { return l.ends_with(search); }), log.end());

  // Frame 1 puts the picture, four times its size, at x = 1 in the middle of the back buffer;
  // Flip shows it in the window (shown, as the message loop shows it): the primary surface
  // under the client area.
  TextureForm->Show();
  TextureForm->DrawFrame();
  POINT origin{0, 0};
  ClientToScreen(TextureForm->Handle(), &origin);
  TVornGenSurface& primary = *vorn.Primary;
  const int top = (vorn.ScreenHeight - 64) / 2;
  int picture = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 48; ++x) {
      const DWORD texel = texture.ReadPixel(x, y);
      if (texel == texture.FColorKey) continue;
      ++picture;
      // 5-6-5 widened to 8 bits a channel: each channel within rounding of the texel's.
      const DWORD shown = primary.ReadPixel(origin.x + 1 + 4 * x + 2, origin.y + top + 4 * y + 2);
      const int expected[3] = {int((texel >> 11) & 31) * 255 / 31, int((texel >> 5) & 63) * 255 / 63, int(texel & 31) * 255 / 31};
      const int got[3] = {int(shown >> 16) & 255, int(shown >> 8) & 255, int(shown) & 255};
      for (int c = 0; c < 3; ++c) ASSERT_NEAR(got[c], expected[c], 4) << x << "," << y;
    }
  EXPECT_GT(picture, 0);
  EXPECT_EQ(primary.ReadPixel(origin.x + 1 + 4 * 1 + 2, origin.y + top + 4 * 1 + 2), vorn.BackColor);  // keyed out
}

}  // namespace
