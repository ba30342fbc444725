/*
 * Keeps a form's fields and its SDL window in step; the window's SDL id serves as the form's HWND.
 * Setters store the value first and push it to the window only when one exists, so a description
 * can fill the form before Handle or Show creates the window. Messages come back through WndProc,
 * which updates the same fields, fires the events and then calls DefWindowProcA, except for
 * WM_CLOSE. Bounds are stored as the outer top-left corner plus the client size, and the frame
 * widths convert between that and the outer size.
 */
#include "framework/form.h"

#include <SDL.h>

#include "framework/application.h"
#include "framework/class_registry.h"
#include "framework/detail/form_reader.h"
#include "framework/detail/key_events.h"
#include "framework/window_api.h"
#include "framework/window_scale.h"
#include "framework/window_system.h"

namespace {

vorn::ws::WindowDrawnOverHook gWindowDrawnOver = nullptr;

// Gives nullptr for NullHWND and also for an id SDL no longer knows, so callers test this result
// instead of the handle.
SDL_Window* WindowOf(HWND h) { return h == NullHWND ? nullptr : SDL_GetWindowFromID(static_cast<Uint32>(h)); }

// Also nullptr for a form without an owner, since dynamic_cast of a null pointer yields null.
TApplication* ApplicationOf(const TComponent& c) { return dynamic_cast<TApplication*>(c.Owner()); }

bool Resizable(TFormBorderStyle s) { return s == bsSizeable || s == bsSizeToolWin; }

// Reads the modifiers from the message itself, not from the keyboard, so they are those posted
// with the key even if it is handled later. Mouse button flags are never set here.
TShiftState ShiftOf(LPARAM keyData) {
  TShiftState shift;
  if (keyData & KF_SHIFT) shift.Include(ssShift);
  if (keyData & KF_ALTDOWN) shift.Include(ssAlt);
  if (keyData & KF_CONTROL) shift.Include(ssCtrl);
  return shift;
}

}  // namespace

void vorn::ws::SetWindowDrawnOverHook(WindowDrawnOverHook hook) { gWindowDrawnOver = hook; }

namespace vorn::detail {

void RegisterFormClass() {
  // The Font entries use lambdas because they write into the Font sub-object, not through a setter
  // of TForm.
  RegisterComponentClass<TForm>("TForm", "TComponent")
      .String("Caption", &TForm::SetCaption)
      .Integer("Left", &TForm::SetLeft)
      .Integer("Top", &TForm::SetTop)
      .Integer("Width", &TForm::SetWidth)
      .Integer("Height", &TForm::SetHeight)
      .Integer("ClientWidth", &TForm::SetClientWidth)
      .Integer("ClientHeight", &TForm::SetClientHeight)
      .Enum<TFormBorderStyle>("BorderStyle", &TForm::SetBorderStyle,
                              {{"bsNone", bsNone},
                               {"bsSingle", bsSingle},
                               {"bsSizeable", bsSizeable},
                               {"bsDialog", bsDialog},
                               {"bsToolWindow", bsToolWindow},
                               {"bsSizeToolWin", bsSizeToolWin}})
      .Set<TBorderIcon>("BorderIcons", &TForm::SetBorderIcons,
                        {{"biSystemMenu", biSystemMenu},
                         {"biMinimize", biMinimize},
                         {"biMaximize", biMaximize},
                         {"biHelp", biHelp}})
      .Integer("Color", &TForm::SetColor, ColorIdents())
      .Integer("Font.Charset", [](TForm& f, int v) { f.Font.Charset = static_cast<TFontCharset>(v); }, CharsetIdents())
      .Integer("Font.Color", [](TForm& f, int v) { f.Font.Color = v; }, ColorIdents())
      .Integer("Font.Height", [](TForm& f, int v) { f.Font.Height = v; })
      .String("Font.Name", [](TForm& f, const std::string& v) { f.Font.Name = v; })
      .Set<TFontStyle>("Font.Style", [](TForm& f, TFontStyles v) { f.Font.Style = v; },
                       {{"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline},
                        {"fsStrikeOut", fsStrikeOut}})
      .Integer("PixelsPerInch", &TForm::SetPixelsPerInch)
      .Integer("TextHeight", &TForm::SetTextHeight)
      .Boolean("OldCreateOrder", &TForm::SetOldCreateOrder)
      .Boolean("Visible", &TForm::SetVisible)
      .Event("OnCreate", &TForm::OnCreate)
      .Event("OnDestroy", &TForm::OnDestroy)
      .Event("OnPaint", &TForm::OnPaint)
      .Event("OnActivate", &TForm::OnActivate)
      .Event("OnDeactivate", &TForm::OnDeactivate)
      .Event("OnKeyDown", &TForm::OnKeyDown)
      .Event("OnKeyUp", &TForm::OnKeyUp)
      .Event("OnKeyPress", &TForm::OnKeyPress)
      .Event("OnTextInput", &TForm::OnTextInput)
      .Event("OnTextEditing", &TForm::OnTextEditing);
}

}  // namespace vorn::detail

TForm::TForm(TComponent* AOwner) : TComponent(AOwner) {}

// Runs after the whole constructor chain, so a derived form's own fields and methods exist when
// the description binds to them. OnCreate comes last and finds the components created and Loaded
// done; an error while reading skips it.
void TForm::AfterConstruction() {
  vorn::detail::ReadRegisteredDescription(*this);
  DoCreate();
}

void TForm::DoCreate() {
  if (!OnCreate.Assigned()) return;
  try {
    OnCreate(this);
  } catch (const std::exception&) {
    // A failing OnCreate is reported and does not undo the construction. A form not owned by an
    // application reports to the global Application.
    TApplication* app = ApplicationOf(*this);
    (app ? *app : Application).HandleException(this);
  }
}

void TForm::BeforeDestruction() {
  if (!FDestroyFired) {
    // Set before the call, so OnDestroy fires once even if destruction is entered again from the
    // handler. The handler still sees the owned components and the window; the components are
    // freed next, the window last.
    FDestroyFired = true;
    OnDestroy(this);
  }
  TComponent::BeforeDestruction();
  DestroyHandle();
}

TForm::~TForm() {
  // Needed after a bare delete, where BeforeDestruction has not run; otherwise the handle is
  // already null and this returns at once.
  DestroyHandle();
  if (TApplication* app = ApplicationOf(*this)) app->FormDestroyed(this);
}

HWND TForm::Handle() {
  if (FHandle == NullHWND) CreateHandle();
  return FHandle;
}

void TForm::CreateHandle() {
  vorn::ws::EnsureVideo();
  // Where the window system scales windows itself (Wayland's output scale), the window is drawn
  // at the output's resolution rather than enlarged, blurred, by the compositor.
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (Resizable(FBorderStyle)) flags |= SDL_WINDOW_RESIZABLE;
  if (FBorderStyle == bsNone) flags |= SDL_WINDOW_BORDERLESS;
  // SDL positions the client area while FLeft and FTop are the outer corner: FLeft 100 with a left
  // frame of 8 puts the client area at 108.
  SDL_Window* w = SDL_CreateWindow(FCaption.c_str(), FLeft + FFrameLeft, FTop + FFrameTop, FClientWidth,
                                   FClientHeight, flags);
  // Thrown before FHandle is set, so a failed creation leaves the form without a window and a
  // later Handle() tries again.
  if (!w) throw Exception(std::string("Cannot create the window: ") + SDL_GetError());
  FHandle = HWND{SDL_GetWindowID(w)};
  FDefaultProc = MakeObjectInstance([this](TMessage& m) { WndProc(m); });
  vorn::ws::AddWindow(FHandle, FDefaultProc, true);  // painted once it is shown
  vorn::ws::WatchKeyEvents(FHandle);
  MINMAXINFO info{};
  info.ptMaxSize = POINT{FClientWidth, FClientHeight};
  info.ptMinTrackSize = POINT{1, 1};
  info.ptMaxTrackSize = info.ptMaxSize;
  // Sent only once the window and its procedure are registered, so it reaches WndProc.
  // SendMessageA returns after handling, which keeps the pointer to the local info valid.
  SendMessageA(FHandle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
}

void TForm::DestroyHandle() {
  if (FHandle == NullHWND) return;
  // Looked up before FHandle is cleared. Key watch and registration end before the procedure is
  // freed, so no message is dispatched to a freed one.
  SDL_Window* w = WindowOf(FHandle);
  vorn::ws::UnwatchKeyEvents(FHandle);
  vorn::ws::RemoveWindow(FHandle);
  FreeObjectInstance(FDefaultProc);
  FDefaultProc = NullWndProc;
  FHandle = NullHWND;
  FActive = false;
  if (w) SDL_DestroyWindow(w);
}

// When there is no window or SDL cannot tell the borders, the previous frame widths stay.
void TForm::UpdateFrameSize() {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_Window* w = WindowOf(FHandle); w && SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right) == 0) {
    FFrameLeft = left;
    FFrameTop = top;
    FFrameRight = right;
    FFrameBottom = bottom;
  }
}

void TForm::ApplyBounds() {
  SDL_Window* w = WindowOf(FHandle);
  if (!w) return;
  SDL_SetWindowPosition(w, FLeft + FFrameLeft, FTop + FFrameTop);
  vorn::ws::SetClientSize(FHandle, FClientWidth, FClientHeight);  // at the window's scale
}

void TForm::SetCaption(const std::string& Value) {
  FCaption = Value;
  if (SDL_Window* w = WindowOf(FHandle)) SDL_SetWindowTitle(w, FCaption.c_str());
}

int TForm::Width() const { return FClientWidth + FFrameLeft + FFrameRight; }
int TForm::Height() const { return FClientHeight + FFrameTop + FFrameBottom; }

void TForm::SetLeft(int Value) { SetBounds(Value, FTop, Width(), Height()); }
void TForm::SetTop(int Value) { SetBounds(FLeft, Value, Width(), Height()); }
void TForm::SetWidth(int Value) { SetBounds(FLeft, FTop, Value, Height()); }
void TForm::SetHeight(int Value) { SetBounds(FLeft, FTop, Width(), Value); }
// Adds the frame that SetBounds takes off again: 640 with side frames of 8 passes 656, and the
// stored client width is 640.
void TForm::SetClientWidth(int Value) { SetBounds(FLeft, FTop, Value + FFrameLeft + FFrameRight, Height()); }
void TForm::SetClientHeight(int Value) { SetBounds(FLeft, FTop, Width(), Value + FFrameTop + FFrameBottom); }

TRect TForm::BoundsRect() const { return Rect(FLeft, FTop, FLeft + Width(), FTop + Height()); }
void TForm::SetBoundsRect(const TRect& Value) { SetBounds(Value.Left, Value.Top, Value.Width(), Value.Height()); }

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  FLeft = ALeft;
  FTop = ATop;
  // Clamped because a requested size can be smaller than the frame: width 10 with side frames of 8
  // would give -6 and is stored as 0.
  FClientWidth = std::max(0, AWidth - FFrameLeft - FFrameRight);
  FClientHeight = std::max(0, AHeight - FFrameTop - FFrameBottom);
  ApplyBounds();
}

void TForm::SetBorderStyle(TFormBorderStyle Value) {
  FBorderStyle = Value;
  if (SDL_Window* w = WindowOf(FHandle)) {
    SDL_SetWindowResizable(w, Resizable(Value) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowBordered(w, Value == bsNone ? SDL_FALSE : SDL_TRUE);
  }
}

void TForm::SetBorderIcons(TBorderIcons Value) { FBorderIcons = Value; }

void TForm::SetColor(TColor Value) {
  FColor = Value;
  Invalidate();
}

void TForm::SetPixelsPerInch(int Value) {
  FPixelsPerInch = Value;
  Font.PixelsPerInch = Value;
}

void TForm::SetVisible(bool Value) {
  // Only recorded while the description is being read: Show would create the window before the
  // remaining properties have arrived.
  if (IsLoading() || IsDesigning()) {
    FVisible = Value;
    return;
  }
  Value ? Show() : Hide();
}

TWindowState TForm::WindowState() const {
  // Read from the window, so the state is the window's own even before its WM_SIZE arrives.
  if (SDL_Window* w = WindowOf(FHandle)) {
    Uint32 flags = SDL_GetWindowFlags(w);
    // Tested before maximized, so a window carrying both flags counts as minimized.
    if (flags & SDL_WINDOW_MINIMIZED) return wsMinimized;
    if (flags & SDL_WINDOW_MAXIMIZED) return wsMaximized;
    return wsNormal;
  }
  return FWindowState;
}

void TForm::SetWindowState(TWindowState Value) {
  FWindowState = Value;
  SDL_Window* w = WindowOf(FHandle);
  if (!w) return;
  switch (Value) {
    case wsNormal: SDL_RestoreWindow(w); break;
    case wsMinimized: SDL_MinimizeWindow(w); break;
    case wsMaximized: SDL_MaximizeWindow(w); break;
  }
}

void TForm::Show() {
  // Handle() creates the window if needed, so Show can throw when creation fails.
  SDL_Window* w = WindowOf(Handle());
  FVisible = true;
  vorn::ws::SetVisible(FHandle, true);
  SDL_ShowWindow(w);
  SDL_RaiseWindow(w);
  // Asked after SDL_ShowWindow because a window system may add the frame only when the window
  // appears.
  UpdateFrameSize();
  // Records focus already gained; a later WM_ACTIVATE reporting active then finds no change and
  // does not fire OnActivate.
  if (SDL_GetWindowFlags(w) & SDL_WINDOW_INPUT_FOCUS) FActive = true;
  Invalidate();
}

void TForm::Hide() {
  FVisible = false;
  // Uses FHandle, not Handle(), so hiding a form that has no window does not create one.
  if (FHandle != NullHWND) vorn::ws::SetVisible(FHandle, false);
  if (SDL_Window* w = WindowOf(FHandle)) SDL_HideWindow(w);
}

void TForm::Close() {
  TApplication* app = ApplicationOf(*this);
  // Closing the main form ends the application; any other form is only hidden, keeps its window
  // and can be shown again.
  if (app && app->MainForm() == this)
    app->Terminate();
  else
    Hide();
}

void TForm::Invalidate() {
  if (FHandle != NullHWND) vorn::ws::Invalidate(FHandle);
}

void TForm::Paint() { OnPaint(this); }

void TForm::EraseClientArea() {
  SDL_Window* w = WindowOf(FHandle);
  if (!w) return;
  SDL_Surface* surface = SDL_GetWindowSurface(w);
  if (!surface) return;
  COLORREF c = ColorToRGB(FColor);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, GetRValue(c), GetGValue(c), GetBValue(c)));
  SDL_UpdateWindowSurface(w);
  // A display showing frames in this window must show the next one whole again.
  if (gWindowDrawnOver) gWindowDrawnOver(FHandle);
}

void TForm::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT:
      // The background goes first, since filling it after Paint would cover what OnPaint drew.
      if (EraseBackground) EraseClientArea();
      Paint();
      break;
    case WM_ACTIVATE: {
      bool active = LOWORD(Message.WParam) != WA_INACTIVE;
      // Repeated messages with the same state are dropped, so the events fire only on a real
      // change.
      if (active != FActive) {
        FActive = active;
        (active ? OnActivate : OnDeactivate)(this);
      }
      break;
    }
    case WM_MOVE:
      // The message carries the client area's origin; taking off the frame reverses ApplyBounds,
      // so 108 with a frame of 8 gives 100.
      FLeft = GET_X_LPARAM(Message.LParam) - FFrameLeft;
      FTop = GET_Y_LPARAM(Message.LParam) - FFrameTop;
      break;
    case WM_SIZE:
      FWindowState = Message.WParam == SIZE_MINIMIZED   ? wsMinimized
                     : Message.WParam == SIZE_MAXIMIZED ? wsMaximized
                                                        : wsNormal;
      // A minimized window keeps its last client size, so Width and Height still describe the
      // normal form. Otherwise LParam packs both: 0x01E00280 is 640 wide and 480 high.
      if (Message.WParam != SIZE_MINIMIZED) {
        FClientWidth = LOWORD(static_cast<std::uintptr_t>(Message.LParam));
        FClientHeight = HIWORD(static_cast<std::uintptr_t>(Message.LParam));
      }
      break;
    case WM_CLOSE:
      Close();
      // Skips DefWindowProcA, whose conventional answer to WM_CLOSE is to destroy the window;
      // Close alone decides.
      return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      // The handler may change this local copy; the message passed on below keeps its original
      // WParam.
      WORD key = static_cast<WORD>(Message.WParam);
      const bool down = Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN;
      (down ? OnKeyDown : OnKeyUp)(this, key, ShiftOf(Message.LParam));
      break;
    }
    case WM_CHAR: {
      char32_t c = static_cast<char32_t>(Message.WParam);
      OnKeyPress(this, c);
      break;
    }
    case WM_IME_COMPOSITION: {
      // Taken once before the branch, because a second call with the same id would return an empty
      // text.
      const vorn::ws::TPostedText text = vorn::ws::TakePostedText(Message.WParam);
      if (Message.LParam & GCS_RESULTSTR)
        OnTextInput(this, text.Text);
      else
        OnTextEditing(this, text.Text, text.Start, text.Length);
      break;
    }
    default:
      break;
  }
  Message.Result = DefWindowProcA(FHandle, Message.Msg, Message.WParam, Message.LParam);
}
