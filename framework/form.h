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
/// \verbatim
///   moved                  -> WM_MOVE (LParam = client origin)
///   size changed           -> WM_GETMINMAXINFO, then WM_SIZE (SIZE_RESTORED, client size)
///   minimized / maximized / restored -> WM_SIZE with SIZE_MINIMIZED / SIZE_MAXIMIZED / SIZE_RESTORED
///   focus gained           -> WM_ACTIVATEAPP(TRUE), WM_ACTIVATE(WA_ACTIVE), WM_QUERYNEWPALETTE,
///                             and the window is invalidated, so a WM_PAINT follows
///   focus lost             -> WM_ACTIVATE(WA_INACTIVE), WM_ACTIVATEAPP(FALSE)
///   exposed / shown        -> the window is invalidated: one WM_PAINT when the loop is idle
///   close requested        -> WM_CLOSE
/// \endverbatim
/// Key and text events of the window are posted (they reach handlers from the message loop):
/// \verbatim
///   key pressed / released -> WM_KEYDOWN / WM_KEYUP (WM_SYSKEYDOWN / WM_SYSKEYUP while Alt is
///                             held, and for F10); Enter, Backspace, Tab, Escape then WM_CHAR
///   text typed             -> WM_IME_COMPOSITION (GCS_RESULTSTR), then WM_CHAR per character
///   input-method editing   -> WM_IME_COMPOSITION (GCS_COMPSTR), where SDL gives a composition
/// \endverbatim
/// WM_GETMINMAXINFO is also sent when the window is made. SDL has no menu loop: WM_ENTERMENULOOP
/// and WM_EXITMENULOOP come only from SendMessageA/PostMessageA.
///
/// WndProc: WM_PAINT erases the client area with Color (when EraseBackground) and fires OnPaint;
/// WM_ACTIVATE keeps Active; WM_MOVE/WM_SIZE keep the bounds and WindowState; WM_CLOSE calls
/// Close; the key messages fire OnKeyDown, OnKeyUp, OnKeyPress, OnTextInput and OnTextEditing;
/// everything then goes to DefWindowProcA.
///
/// Creation: the C++ constructor sets defaults; AfterConstruction streams the description
/// registered for the form's class (class_registry.h), then fires OnCreate (the creation order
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

/// Frame of a form's window; only bsSizeable and bsSizeToolWin windows can be resized.
enum TFormBorderStyle {
  bsNone,        ///< No frame.
  bsSingle,      ///< Fixed-size frame.
  bsSizeable,    ///< Resizable frame (the default).
  bsDialog,      ///< Fixed-size dialog frame.
  bsToolWindow,  ///< Fixed-size tool window.
  bsSizeToolWin  ///< Resizable tool window.
};
/// Buttons of a window's title bar.
enum TBorderIcon {
  biSystemMenu,  ///< The window menu and close button.
  biMinimize,    ///< Minimise button.
  biMaximize,    ///< Maximise button (shown only on resizable windows).
  biHelp         ///< Help button.
};
/// Set of TBorderIcon.
using TBorderIcons = TSet<TBorderIcon>;
/// Whether a window is shown normally, minimised or maximised.
enum TWindowState {
  wsNormal,     ///< Normal size.
  wsMinimized,  ///< Minimised.
  wsMaximized   ///< Maximised.
};

/// A top-level window. A program derives its form class from it, registers the class with its
/// description (class_registry.h) and makes it with TApplication::CreateForm.
/// \note Forms live on the thread that runs the message loop.
class TForm : public TComponent {
 public:
  /// Sets the defaults (320 x 240 client area, bsSizeable); the description is read in
  /// AfterConstruction. \param AOwner the application (or another owner).
  explicit TForm(TComponent* AOwner);
  void AfterConstruction() override;
  void BeforeDestruction() override;
  ~TForm() override;

  /// \name Published properties
  /// Read from the form's description; setting them on a form with a window updates the window.
  /// Positions and sizes are in pixels.
  /// @{

  /// Window caption (UTF-8).
  const std::string& Caption() const { return FCaption; }
  /// Sets the caption.
  void SetCaption(const std::string& Value);
  /// Left edge of the frame on the desktop.
  int Left() const { return FLeft; }
  /// Moves the frame's left edge.
  void SetLeft(int Value);
  /// Top edge of the frame on the desktop.
  int Top() const { return FTop; }
  /// Moves the frame's top edge.
  void SetTop(int Value);
  /// Width of the frame (client width plus the frame's borders).
  int Width() const;
  /// Sets the frame's width (the client area follows).
  void SetWidth(int Value);
  /// Height of the frame.
  int Height() const;
  /// Sets the frame's height (the client area follows).
  void SetHeight(int Value);
  /// Width of the client area.
  int ClientWidth() const { return FClientWidth; }
  /// Sets the client area's width.
  void SetClientWidth(int Value);
  /// Height of the client area.
  int ClientHeight() const { return FClientHeight; }
  /// Sets the client area's height.
  void SetClientHeight(int Value);
  /// Frame style.
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  /// Sets the frame style.
  void SetBorderStyle(TFormBorderStyle Value);
  /// Title-bar buttons.
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  /// Sets the title-bar buttons.
  void SetBorderIcons(TBorderIcons Value);
  /// Colour the client area is erased with on WM_PAINT (default clBtnFace).
  TColor Color() const { return FColor; }
  /// Sets the erase colour.
  void SetColor(TColor Value);
  /// The form's font, as its description sets it.
  TFont Font;
  /// Resolution the description was made at (default 96); Font sizes in points convert at it.
  int PixelsPerInch() const { return FPixelsPerInch; }
  /// Sets the resolution, Font's too.
  void SetPixelsPerInch(int Value);
  /// Text height the description was made with; stored, not applied.
  int TextHeight() const { return FTextHeight; }
  /// Sets the stored text height.
  void SetTextHeight(int Value) { FTextHeight = Value; }
  /// Stored from the description; OnCreate always fires after the description is read.
  bool OldCreateOrder() const { return FOldCreateOrder; }
  /// Sets the stored flag.
  void SetOldCreateOrder(bool Value) { FOldCreateOrder = Value; }
  /// The window is shown.
  bool Visible() const { return FVisible; }
  /// Shows or hides the window.
  void SetVisible(bool Value);
  /// @}


  /// \name Published events
  /// Assignable, readable and replaceable (components may hook them); Sender is the form.
  /// @{

  /// After the description is read (an exception goes to the application's handler).
  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;     ///< When the form is freed, before its components.
  TNotifyEvent OnPaint;       ///< On WM_PAINT, after the client area was erased.
  TNotifyEvent OnActivate;    ///< When the window becomes the active one.
  TNotifyEvent OnDeactivate;  ///< When the window stops being the active one.
  /// A key goes down (WM_KEYDOWN, WM_SYSKEYDOWN; again while it repeats): its virtual-key code
  /// (VK_*, 'A'..'Z', '0'..'9') and the modifier keys held (ssShift, ssAlt, ssCtrl).
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;  ///< A key goes up (WM_KEYUP, WM_SYSKEYUP).
  /// A character is typed (WM_CHAR): a Unicode code point of the text typed, or 13, 8, 9, 27 for
  /// Enter, Backspace, Tab and Escape.
  TKeyPressEvent OnKeyPress;
  /// Text is typed (WM_IME_COMPOSITION with GCS_RESULTSTR): a character, or what an input
  /// method committed, in UTF-8; before the OnKeyPress of its characters.
  TTextInputEvent OnTextInput;
  /// An input method's composition changes (WM_IME_COMPOSITION with GCS_COMPSTR): its text so
  /// far (empty when it ends), the cursor's place and the selection's length in characters.
  TTextEditingEvent OnTextEditing;
  /// @}

  /// The window's handle; makes the (hidden) window on first use.
  HWND Handle();
  /// The window exists.
  bool HandleAllocated() const { return FHandle != NullHWND; }
  /// The window is the active one (has the keyboard focus).
  bool Active() const { return FActive; }
  TWindowState WindowState() const;  ///< the window's own state once it exists
  /// Minimises, maximises or restores the window.
  void SetWindowState(TWindowState Value);
  /// The frame's bounds on the desktop (Left, Top, Left + Width, Top + Height).
  TRect BoundsRect() const;
  /// Moves and sizes the frame.
  void SetBoundsRect(const TRect& Value);
  /// Moves and sizes the frame in one step.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  /// The client area in client coordinates: (0, 0, ClientWidth, ClientHeight).
  TRect ClientRect() const { return Rect(0, 0, FClientWidth, FClientHeight); }
  /// Erase the client area with Color on WM_PAINT (true by default). A component that presents
  /// its own pixels into the window may switch it off.
  bool EraseBackground = true;

  /// Makes the window (if needed) and shows it.
  void Show();
  /// Hides the window.
  void Hide();
  /// Closes the form: the application's main form ends the application (Terminate); another
  /// form is hidden.
  void Close();
  /// Invalidates the window so that one WM_PAINT follows.
  void Invalidate();

  /// The form's window method (its initial window procedure).
  virtual void WndProc(TMessage& Message);

 protected:
  /// Fires OnCreate; exceptions go to the application's handler.
  virtual void DoCreate();
  /// Fires OnPaint.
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
