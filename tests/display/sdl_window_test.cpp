// The display on the SDL backend, as a program runs it: the program installs the adapter of
// the real display after starting the application, and each frame's Clear and Flip show the
// back colour in the form's window. SDL's dummy driver gives the window a surface to read. A
// program that forgets the adapter gets the real display's all the same.
#include <gtest/gtest.h>

#include <string>

#include "tests/display/display_fixture.h"

namespace vorn::test {
namespace {

class SdlDisplayTest : public ::testing::TestWithParam<bool> {};

TEST_P(SdlDisplayTest, ClearAndFlipFillTheWindowWithTheBackColour) {
  const bool programInstallsAdapter = GetParam();
  // Each case runs in its own process, side by side: each has its own log file.
  SdlDisplayProgram program(std::string("vorn-SdlDisplayTest-") + (programInstallsAdapter ? "1" : "0") + ".debug",
                            programInstallsAdapter);
  ASSERT_TRUE(program.adapter);
  TDisplayTestForm* form = program.form;
  TVorn& vorn = *form->Vorn1;
  ASSERT_TRUE(vorn.BackBuffer);
  form->Show();
  vorn.VsyncAtWindowed = false;
  vorn.BackColor = vorn.BackBuffer->ColorMatch(RGB(0x33, 0x66, 0x99));
  EXPECT_EQ(vorn.Clear(), DD_OK);
  vorn.Flip();

  for (auto [x, y] : {std::pair{0, 0}, {160, 120}, {319, 239}})
    EXPECT_EQ(WindowPixel(form->Handle(), x, y), 0x336699u) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(AdapterInstalledOrNot, SdlDisplayTest, ::testing::Bool());

}  // namespace
}  // namespace vorn::test
