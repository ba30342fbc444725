// The window procedure installed on the owner form's window: keeps a full-screen window at the
// origin and at the screen's size, makes menus visible, and re-realises the palette.
#include "display/vorn.h"
#include "framework/screen.h"
#include "framework/window_api.h"

void TVorn::OwnerWndProc(TMessage& Message) {
  TForm& form = OwnerForm();
  switch (Message.Msg) {
    case WM_MOVE:
      if (FullScreen && Message.LParam != 0) {
        form.SetLeft(0);
        form.SetTop(0);
      }
      break;
    case WM_SIZE:
      if (FullScreen && form.WindowState() == wsMaximized) {
        form.SetWindowState(wsNormal);
        form.SetHeight(Screen.Height());
        form.SetWidth(Screen.Width());
      }
      break;
    case WM_GETMINMAXINFO:
      if (FullScreen) {
        auto* info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
        const POINT screen{Screen.Width(), Screen.Height()};
        info->ptMaxSize = screen;
        info->ptMaxPosition = POINT{0, 0};
        info->ptMinTrackSize = screen;
        info->ptMaxTrackSize = screen;
      }
      break;
    case WM_ENTERMENULOOP:
      DoEnterMenuLoop();
      OnEnterMenuLoop(this);
      break;
    case WM_EXITMENULOOP:
      DoExitMenuLoop();
      OnExitMenuLoop(this);
      break;
    case WM_QUERYNEWPALETTE:
      UpdatePalette();
      break;
    default:
      break;
  }
  Message.Result = CallWindowProcA(FOldWndProc, WindowHandle, Message.Msg, Message.WParam, Message.LParam);
}

void TVorn::DoEnterMenuLoop() {
  if (FullScreen) {
    TForm& form = OwnerForm();
    form.SetTop(0);
    form.SetLeft(0);
    form.SetWidth(Screen.Width());
    form.SetHeight(Screen.Height());
  }
  if (DDraw) DDraw->FlipToGDISurface();  // so that the menu the system draws is visible
  DrawMenuBar(WindowHandle);
  RedrawWindow(WindowHandle, nullptr, nullptr, RDW_FRAME);
}

// Leaving a menu needs nothing from the display; only the event fires.
void TVorn::DoExitMenuLoop() {}
