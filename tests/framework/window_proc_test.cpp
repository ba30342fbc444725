/*
 * Checks how messages reach a window procedure, whether sent, posted or made from SDL events, and
 * how a form and its window follow each other. Several tests put their own procedure in front of
 * the form's, record what passes and call the old one, so that the form still reacts. Such a
 * procedure is taken out of the window before it is freed. The window handle also serves as the
 * SDL window ID.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/application.h"
#include "framework/form.h"
#include "framework/window_api.h"
#include "framework/wndproc.h"

namespace {

// A form made in code (no description), with a window, in an application of its own.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.Initialize();
    app.CreateForm(form);
    form->SetBounds(10, 20, 200, 100);
    // Kept as a plain value, so a test can still ask about the window after the form is gone.
    handle = form->Handle();
  }

  TApplication app{nullptr};
  TForm* form = nullptr;
  HWND handle = NullHWND;
};

TEST_F(WindowTest, ReplacedProcedureSeesMessagesFirstAndChainsToTheOldOne) {
  std::vector<std::string> seen;
  form->OnPaint = [&](TObject*) { seen.push_back("form paint"); };
  WNDPROC old = NullWndProc;
  // old is captured by reference because it is known only once SetWindowLongA has returned; a copy
  // taken here would stay NullWndProc.
  WNDPROC mine = MakeObjectInstance([&](TMessage& m) {
    seen.push_back("hook " + std::to_string(m.Msg));
    // The added 100 marks the reply: the form's 0 becomes 100, which shows that the hook's result
    // is what the sender gets.
    m.Result = CallWindowProcA(old, handle, m.Msg, m.WParam, m.LParam) + 100;
  });
  old = static_cast<WNDPROC>(SetWindowLongA(handle, GWL_WNDPROC, static_cast<LONG_PTR>(mine)));
  ASSERT_NE(old, NullWndProc);
  EXPECT_EQ(GetWindowProc(handle), mine);

  EXPECT_EQ(SendMessageA(handle, WM_PAINT, 0, 0), 100);
  EXPECT_EQ(seen, (std::vector<std::string>{"hook 15", "form paint"}));

  // Put back: the form's own procedure alone again, and the freed one is inert.
  EXPECT_EQ(static_cast<WNDPROC>(SetWindowLongA(handle, GWL_WNDPROC, static_cast<LONG_PTR>(old))), mine);
  // Freed only after the window has its old procedure back, so the window never refers to a freed
  // one.
  FreeObjectInstance(mine);
  seen.clear();
  SendMessageA(handle, WM_PAINT, 0, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"form paint"}));
  EXPECT_EQ(CallWindowProcA(mine, handle, WM_PAINT, 0, 0), 0);
}

TEST_F(WindowTest, ProcedureMayCarryAPlainFunctionAndUnknownWindowsAnswerZero) {
  int calls = 0;
  WNDPROC p = MakeWndProc([&](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
    calls++;
    // 42 comes back only if all four arguments arrive unchanged.
    return h == handle && msg == WM_USER && w == 1 && l == 2 ? 42 : -1;
  });
  EXPECT_EQ(CallWindowProcA(p, handle, WM_USER, 1, 2), 42);
  FreeObjectInstance(p);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(SendMessageA(HWND{0x3FFFFFFF}, WM_USER, 0, 0), 0);
  EXPECT_EQ(SetWindowLongA(HWND{0x3FFFFFFF}, GWL_WNDPROC, 0), 0);
  EXPECT_EQ(SetWindowLongA(handle, 0, 0), 0);  // only GWL_WNDPROC is known
}

// SDL window events become the window system's messages, in its order.
TEST_F(WindowTest, SdlWindowEventsArriveAsMessages) {
  std::vector<UINT> seen;
  WNDPROC old = NullWndProc;
  WNDPROC spy = MakeObjectInstance([&](TMessage& m) {
    seen.push_back(m.Msg);
    m.Result = CallWindowProcA(old, handle, m.Msg, m.WParam, m.LParam);
  });
  old = SetWindowProc(handle, spy);
  form->Show();
  app.ProcessMessages();  // the first paint
  // Showing the form brings messages of its own; they are dropped so that the list holds only what
  // the pushed events cause.
  seen.clear();

  auto push = [&](Uint8 event, int d1 = 0, int d2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = static_cast<Uint32>(handle);
    e.window.event = event;
    e.window.data1 = d1;
    e.window.data2 = d2;
    SDL_PushEvent(&e);
  };
  push(SDL_WINDOWEVENT_FOCUS_GAINED);
  push(SDL_WINDOWEVENT_MOVED, 30, 40);
  push(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 150);
  app.ProcessMessages();
  // Gaining focus gives the activation messages, with the application before the window.
  // WM_GETMINMAXINFO comes before WM_SIZE, and the paint follows last.
  EXPECT_EQ(seen, (std::vector<UINT>{WM_ACTIVATEAPP, WM_ACTIVATE, WM_QUERYNEWPALETTE, WM_MOVE, WM_GETMINMAXINFO,
                                     WM_SIZE, WM_PAINT}));
  EXPECT_TRUE(form->Active());
  EXPECT_EQ(form->Left(), 30);
  EXPECT_EQ(form->Top(), 40);
  EXPECT_EQ(form->ClientRect(), Rect(0, 0, 300, 150));

  seen.clear();
  push(SDL_WINDOWEVENT_FOCUS_LOST);
  push(SDL_WINDOWEVENT_CLOSE);
  app.ProcessMessages();
  // On losing focus the order turns round: the window is deactivated before the application.
  EXPECT_EQ(seen, (std::vector<UINT>{WM_ACTIVATE, WM_ACTIVATEAPP, WM_CLOSE}));
  EXPECT_FALSE(form->Active());
  EXPECT_TRUE(app.Terminated());  // closing the main form ends the application
  // The spy refers to locals of this test, so it must be out of the window before they go; the
  // form lives on until the fixture is destroyed.
  SetWindowProc(handle, old);
  FreeObjectInstance(spy);
}

TEST_F(WindowTest, PostedMessagesWaitForTheLoopAndPaintsComeOncePerInvalidation) {
  int posted = 0, paints = 0;
  form->OnPaint = [&](TObject*) { paints++; };
  WNDPROC old = NullWndProc;
  WNDPROC spy = MakeObjectInstance([&](TMessage& m) {
    if (m.Msg == WM_USER) posted++;
    m.Result = CallWindowProcA(old, handle, m.Msg, m.WParam, m.LParam);
  });
  old = SetWindowProc(handle, spy);
  form->Show();
  app.ProcessMessages();
  // Forgets the paint that came from showing the form.
  paints = 0;

  EXPECT_TRUE(PostMessageA(handle, WM_USER, 0, 0));
  form->Invalidate();
  form->Invalidate();
  // Posting only queues the message; nothing has reached the procedure yet.
  EXPECT_EQ(posted, 0);
  app.ProcessMessages();
  EXPECT_EQ(posted, 1);
  // Two invalidations before one pass merge into a single paint, and the further pass below finds
  // none pending.
  EXPECT_EQ(paints, 1);
  app.ProcessMessages();
  EXPECT_EQ(paints, 1);
  SetWindowProc(handle, old);
  FreeObjectInstance(spy);
}

TEST_F(WindowTest, OnlyAShownWindowIsPainted) {
  int paints = 0;
  form->OnPaint = [&](TObject*) { paints++; };
  form->Invalidate();
  app.ProcessMessages();
  // The request made while the form was hidden paints nothing; the single paint comes after Show.
  EXPECT_EQ(paints, 0);
  form->Show();
  app.ProcessMessages();
  EXPECT_EQ(paints, 1);
  EXPECT_TRUE(form->Visible());
}

TEST_F(WindowTest, FormBoundsAndWindowFollowEachOther) {
  // SetBounds takes a width and height, while the rectangle holds right and bottom edges: 10 + 200
  // = 210 and 20 + 100 = 120.
  EXPECT_EQ(form->BoundsRect(), Rect(10, 20, 210, 120));
  RECT client{};
  ASSERT_TRUE(GetClientRect(handle, &client));
  EXPECT_EQ(client, Rect(0, 0, 200, 100));
  form->SetCaption("Probe");
  // Read from SDL itself, so the caption is proven to have reached the real window.
  EXPECT_STREQ(SDL_GetWindowTitle(SDL_GetWindowFromID(static_cast<Uint32>(handle))), "Probe");
  EXPECT_EQ(form->WindowState(), wsNormal);
}

TEST_F(WindowTest, FreeingTheFormRemovesItsWindowAndItsMainFormPlace) {
  form->Free();
  EXPECT_FALSE(IsWindow(handle));
  // The application must drop its pointer too, or MainForm would return a freed form.
  EXPECT_EQ(app.MainForm(), nullptr);
  EXPECT_EQ(SDL_GetWindowFromID(static_cast<Uint32>(handle)), nullptr);
}

}  // namespace
