/// \file
/// TForm: a top-level window over SDL.
///
/// The window (an SDL window, Handle = its SDL window ID) is made when Handle is first asked
/// for, hidden, with the form's caption, client size and position; Show makes it visible. A
/// bsSingle (or bsDialog/bsNone) form is not resizable; SDL windows have no maximise box
/// unless resizable, so BorderIcons without biMaximize holds for them. Left/Top/Width/Height
/// are the frame's bounds; ClientWidth/ClientHeight the client area; without a window manager
/// frame and client coincide.
///
/// The window's procedure starts as one that calls WndProc (virtual). SDL window events become
/// these messages, in this order, sent to the window's current procedure:
/// moved                  -> WM_MOVE (LParam = client origin)
/// size changed           -> WM_GETMINMAXINFO, then WM_SIZE (SIZE_RESTORED, client size)
/// minimized / maximized / restored -> WM_SIZE with SIZE_MINIMIZED / SIZE_MAXIMIZED / SIZE_RESTORED
/// focus gained           -> WM_ACTIVATEAPP(TRUE), WM_ACTIVATE(WA_ACTIVE), WM_QUERYNEWPALETTE,
/// and the window is invalidated, so a WM_PAINT follows
/// focus lost             -> WM_ACTIVATE(WA_INACTIVE), WM_ACTIVATEAPP(FALSE)
/// exposed / shown        -> the window is invalidated: one WM_PAINT when the loop is idle
/// close requested        -> WM_CLOSE
/// WM_GETMINMAXINFO is also sent when the window is made. SDL has no menu loop: WM_ENTERMENULOOP
/// and WM_EXITMENULOOP come only from SendMessageA/PostMessageA.
///
/// WndProc: WM_PAINT erases the client area with Color (when EraseBackground) and fires OnPaint;
/// WM_ACTIVATE keeps Active; WM_MOVE/WM_SIZE keep the bounds and WindowState; WM_CLOSE calls
/// Close; everything then goes to DefWindowProcA.
///
/// Creation: the C++ constructor sets defaults; AfterConstruction streams the description
/// registered for the form's class (form_reader.h), then fires OnCreate (the creation order
/// with OldCreateOrder False). An exception from OnCreate goes to the application's exception
/// handler and the form is created all the same. Free fires OnDestroy, then frees the
/// components, then the window.
/// \ingroup framework
#pragma once

/// \addtogroup framework
/// @{

#include <string>

#include "framework/component.h"
#include "framework/events.h"
#include "framework/graphics.h"
#include "framework/messages.h"
#include "framework/set.h"
#include "framework/wndproc.h"
#include "platform/wintypes.h"

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

class TForm : public TComponent {
 public:
  explicit TForm(TComponent* AOwner);
  void AfterConstruction() override;
  void BeforeDestruction() override;
  ~TForm() override;

  /// Published properties.
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  int Left() const { return FLeft; }
  void SetLeft(int Value);
  int Top() const { return FTop; }
  void SetTop(int Value);
  int Width() const;
  void SetWidth(int Value);
  int Height() const;
  void SetHeight(int Value);
  int ClientWidth() const { return FClientWidth; }
  void SetClientWidth(int Value);
  int ClientHeight() const { return FClientHeight; }
  void SetClientHeight(int Value);
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TFont Font;
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value);
  int TextHeight() const { return FTextHeight; }
  void SetTextHeight(int Value) { FTextHeight = Value; }
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool Value) { FOldCreateOrder = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);

  /// Published events (assignable, readable, replaceable).
  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnPaint;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;

  /// Run-time state.
  HWND Handle();                       ///< makes the window if needed
  bool HandleAllocated() const { return FHandle != NullHWND; }
  bool Active() const { return FActive; }
  TWindowState WindowState() const;  ///< the window's own state once it exists
  void SetWindowState(TWindowState Value);
  TRect BoundsRect() const;
  void SetBoundsRect(const TRect& Value);
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect ClientRect() const { return Rect(0, 0, FClientWidth, FClientHeight); }
  /// Erase the client area with Color on WM_PAINT (true by default). A component that presents
  /// its own pixels into the window may switch it off.
  bool EraseBackground = true;

  void Show();
  void Hide();
  /// Closes the form: the application's main form ends the application (Terminate); another
  /// form is hidden.
  void Close();
  /// Invalidates the window so that one WM_PAINT follows.
  void Invalidate();

  /// The form's window method (its initial window procedure).
  virtual void WndProc(TMessage& Message);

 protected:
  virtual void DoCreate();
  virtual void Paint();

 private:
  void CreateHandle();
  void DestroyHandle();
  void ApplyBounds();
  void UpdateFrameSize();
  void EraseClientArea();

  std::string FCaption;
  int FLeft = 0, FTop = 0;
  int FClientWidth = 320, FClientHeight = 240;
  int FFrameLeft = 0, FFrameTop = 0, FFrameRight = 0, FFrameBottom = 0;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TColor FColor = clBtnFace;
  int FPixelsPerInch = 96;
  int FTextHeight = 13;
  bool FOldCreateOrder = false;
  bool FVisible = false;
  bool FActive = false;
  bool FDestroyFired = false;
  TWindowState FWindowState = wsNormal;
  HWND FHandle = NullHWND;
  WNDPROC FDefaultProc = NullWndProc;  ///< the procedure that calls WndProc
};

/// @}
