#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "framework/application.h"
#include "game/unit1.h"

namespace {

class Unit1Test : public ::testing::Test {
 protected:
  void SetUp() override {
    app.Initialize();
    app.CreateForm(form);
    ASSERT_NE(form, nullptr);
  }

  TApplication app{nullptr};
  TForm1* form = nullptr;
};

TEST_F(Unit1Test, FormComesUpWithTheSettingsOfItsDescription) {
  EXPECT_EQ(app.MainForm(), form);
  EXPECT_EQ(form->Name(), "Form1");
  EXPECT_EQ(form->Caption(), "GAME TEST");
  EXPECT_EQ(form->ClientWidth(), 640);
  EXPECT_EQ(form->ClientHeight(), 480);
  EXPECT_EQ(form->Left(), 192);
  EXPECT_EQ(form->Top(), 107);
  EXPECT_EQ(form->BorderStyle(), bsSingle);
  EXPECT_EQ(form->BorderIcons(), (TBorderIcons{biSystemMenu, biMinimize}));
  EXPECT_EQ(form->Color(), clBtnFace);
  EXPECT_EQ(form->Font.Name, "ＭＳ Ｐゴシック");
  EXPECT_EQ(form->Font.Charset, SHIFTJIS_CHARSET);
  EXPECT_EQ(form->Font.Height, -12);
  EXPECT_EQ(form->Font.Color, clWindowText);
  EXPECT_TRUE(form->Font.Style.Empty());
  EXPECT_EQ(form->PixelsPerInch(), 96);
  EXPECT_EQ(form->TextHeight(), 12);
  EXPECT_FALSE(form->OldCreateOrder());
  ASSERT_NE(form->Timer1, nullptr);
  EXPECT_EQ(form->Timer1->Owner(), form);
  EXPECT_EQ(form->Timer1->Interval(), 1u);
  EXPECT_TRUE(form->Timer1->Enabled());
  EXPECT_TRUE(form->Timer1->OnTimer().Assigned());

  SDL_Window* w = SDL_GetWindowFromID(static_cast<Uint32>(form->Handle()));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(SDL_GetWindowFlags(w) & SDL_WINDOW_RESIZABLE, 0u);
  EXPECT_STREQ(SDL_GetWindowTitle(w), "GAME TEST");
  int cw = 0, ch = 0;
  SDL_GetWindowSize(w, &cw, &ch);
  EXPECT_EQ(cw, 640);
  EXPECT_EQ(ch, 480);
}

TEST_F(Unit1Test, FormCreateSetsTheBlitRecordTheCounterAndTheView) {
  EXPECT_EQ(form->BltFx.dwSize, 100u);
  const std::vector<BYTE> zeros(sizeof form->BltFx.Rest, 0);
  EXPECT_EQ(std::memcmp(form->BltFx.Rest, zeros.data(), zeros.size()), 0);
  EXPECT_EQ(form->TmCnt, 0);
  EXPECT_EQ(form->VpX, 80);
  EXPECT_EQ(form->VpY, 0);
  EXPECT_EQ(form->KeyFlag, "NONE");
}

TEST_F(Unit1Test, EachTickRunsOneFrameAndTheCounterCountsZeroToTenAndAround) {
  std::vector<int> shown;  // the value a frame shows: the one before its tick's increment
  for (int i = 0; i < 12; ++i) {
    shown.push_back(form->TmCnt);
    form->Timer1Timer(form->Timer1);
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}));
  EXPECT_EQ(form->FramesRun(), 12);
}

TEST_F(Unit1Test, TheTimerDrivesFramesThroughTheMessageLoop) {
  EXPECT_EQ(form->FramesRun(), 0);
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (form->FramesRun() < 3 && std::chrono::steady_clock::now() < end) app.HandleMessage();
  EXPECT_GE(form->FramesRun(), 3);
  EXPECT_EQ(form->TmCnt, form->FramesRun() % 11);
}

}  // namespace
