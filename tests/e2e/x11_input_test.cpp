// A form with the input component on a real X server (run under with_xvfb.sh), keys pressed
// through xdotool: keys outside the key tables are read, the form's key and text events fire,
// and a key held while the window gets the focus back is in the first read after it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/application.h"
#include "framework/form.h"
#include "input/vnidex.h"
#include "tests/e2e/within_5s.h"

// Last: Xlib's macros (None, Bool, Status, ...) must not meet our headers.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

using vorn::test::Before5s;

bool Xdotool(const std::string& args) { return std::system(("xdotool " + args).c_str()) == 0; }

class X11InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.Initialize();
    app.CreateForm(form);
    form->SetBounds(0, 0, 200, 100);
    input = CreateComponent<TVNIDEX>(form);
    input->SetDebugOption({});
    input->Initialize();
    form->Show();
    ASSERT_TRUE(FocusForm()) << "the form never got the focus";
  }
  void TearDown() override { Xdotool("keyup Right keyup F1 keyup Return keyup p"); }

  // Runs the message loop until done() holds, for at most 5 s.
  bool Loop(const std::function<bool()>& done) {
    return Before5s([&] {
      app.ProcessMessages();
      return done();
    });
  }
  bool FocusForm() {
    return Loop([this] {
      SDL_SetWindowInputFocus(SDL_GetWindowFromID(static_cast<Uint32>(form->Handle())));
      return form->Active();
    });
  }
  bool Reads(std::uint8_t key, bool down) {
    return Loop([&] { return input->Update(0) && input->KeyDown(key) == down; });
  }

  TApplication app{nullptr};
  TForm* form = nullptr;
  TVNIDEX* input = nullptr;
};

TEST_F(X11InputTest, KeysOutsideTheTablesAreReadWhileHeld) {
  for (const auto& [name, key] : {std::pair{"F1", DIK_F1}, {"Return", DIK_RETURN}, {"p", DIK_P}, {"Tab", DIK_TAB}}) {
    ASSERT_TRUE(Xdotool(std::string("keydown ") + name));
    EXPECT_TRUE(Reads(key, true)) << name << " not seen";
    EXPECT_EQ(input->State().Buttons[0], 0) << name;
    ASSERT_TRUE(Xdotool(std::string("keyup ") + name));
    EXPECT_TRUE(Reads(key, false)) << name << " stayed down";
  }
}

TEST_F(X11InputTest, KeyAndTextEventsReachTheForm) {
  std::vector<std::string> seen;
  std::string typed;
  form->OnKeyDown = [&](TObject*, WORD& key, TShiftState s) {
    seen.push_back("down " + std::to_string(key) + (s.Contains(ssShift) ? "S" : ""));
  };
  form->OnKeyUp = [&](TObject*, WORD& key, TShiftState) { seen.push_back("up " + std::to_string(key)); };
  form->OnTextInput = [&](TObject*, const std::string& t) { typed += t; };
  ASSERT_TRUE(Xdotool("key F1"));
  ASSERT_TRUE(Xdotool("key shift+a"));
  EXPECT_TRUE(Loop([&] { return seen.size() >= 6; }));
  EXPECT_EQ(seen, (std::vector<std::string>{"down 112", "up 112", "down 16S", "down 65S", "up 16", "up 65"}));

  ASSERT_TRUE(Xdotool("type 'Hi 5!'"));
  EXPECT_TRUE(Loop([&] { return typed.size() >= 6; }));
  EXPECT_EQ(typed, "AHi 5!") << "Shift+A typed an A first";
}

TEST_F(X11InputTest, AKeyHeldWhileTheFocusComesBackIsInTheFirstReadAfterIt) {
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  const Window window = XCreateSimpleWindow(other, DefaultRootWindow(other), 600, 400, 100, 100, 0, 0, 0);
  XMapWindow(other, window);
  XSync(other, False);
  ASSERT_TRUE(Loop([&] {
    XWindowAttributes attributes;
    XGetWindowAttributes(other, window, &attributes);
    if (attributes.map_state == IsViewable) XSetInputFocus(other, window, RevertToParent, CurrentTime);
    XSync(other, False);
    return !form->Active();
  }));
  EXPECT_FALSE(input->Update(0)) << "a foreground keyboard read without the focus";

  ASSERT_TRUE(Xdotool("keydown Right"));
  // The focus comes back through the server, with no message loop run in between: the first
  // read after it sees the key.
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(SDL_GetWindowFromID(static_cast<Uint32>(form->Handle())), &info));
  XSetInputFocus(other, info.info.x11.window, RevertToParent, CurrentTime);
  XSync(other, False);
  EXPECT_TRUE(input->Update(0));
  EXPECT_TRUE(input->KeyDown(DIK_RIGHT));
  EXPECT_EQ(input->State().X, 32767);
  // And once the form knows it is active again.
  ASSERT_TRUE(FocusForm());
  EXPECT_TRUE(input->Update(0));
  EXPECT_TRUE(input->KeyDown(DIK_RIGHT));
  XCloseDisplay(other);
}

}  // namespace
