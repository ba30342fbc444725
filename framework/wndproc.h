/// \file
/// Window procedures: the window system's per-window message handler, which can be replaced
/// (subclassing) and chained.
///
/// Representation. A window procedure is a WNDPROC: a handle into the window system's table of
/// callables (std::function), not a function pointer, so a procedure can be bound to an object:
///
/// \code
///   FWndProcInstance = MakeObjectInstance([this](TMessage& m) { OwnerWndProc(m); });
///   FOldWndProc = WNDPROC(SetWindowLongA(h, GWL_WNDPROC, LONG_PTR(FWndProcInstance)));
///   ... in OwnerWndProc: m.Result = CallWindowProcA(FOldWndProc, h, m.Msg, m.WParam, m.LParam);
///   ... on destruction: SetWindowLongA(h, GWL_WNDPROC, LONG_PTR(FOldWndProc));
///                       FreeObjectInstance(FWndProcInstance);
/// \endcode
///
/// (SetWindowProc/GetWindowProc are the typed equivalents.) A WNDPROC converts to and from
/// LONG_PTR with a cast, as the window system's are. Calling a freed or null WNDPROC through
/// CallWindowProcA returns 0 and does nothing. Each window starts with the procedure of its
/// owner (a form's dispatches to TForm::WndProc); DefWindowProcA ends every chain.
///
/// Delivery. SendMessageA calls the window's current procedure at once and returns its result;
/// PostMessageA queues the message for the message loop (TApplication). Messages from the
/// SDL event stream are delivered by the loop as the window system sends them: see form.h for
/// which SDL events become which messages. Everything runs on the thread of the message loop.
/// \ingroup framework
#pragma once

/// \addtogroup framework
/// @{

#include <cstdint>
#include <functional>

#include "framework/messages.h"
#include "platform/wintypes.h"

/// Integer wide enough for a pointer or a WNDPROC.
using LONG_PTR = std::intptr_t;
/// Handle of a registered window procedure.
enum class WNDPROC : std::uintptr_t {};
/// No procedure.
inline constexpr WNDPROC NullWndProc{0};

/// Index of SetWindowLongA/GetWindowLongA for the window procedure.
inline constexpr int GWL_WNDPROC = -4;

/// A procedure with the window system's signature.
using TWindowProcedure = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
/// A window method of an object: receives the message record, sets its Result.
using TWndMethod = std::function<void(TMessage&)>;

/// Registers a procedure and returns its handle (never NullWndProc).
WNDPROC MakeWndProc(TWindowProcedure proc);
/// The stand-in for binding an object's window method as a procedure.
WNDPROC MakeObjectInstance(TWndMethod method);
/// Removes a procedure from the table; later calls through its handle return 0.
void FreeObjectInstance(WNDPROC proc);

/// GWL_WNDPROC only: installs dwNewLong (a WNDPROC) as the window's procedure and returns the
/// previous one; 0 for an unknown window or index.
LONG_PTR SetWindowLongA(HWND hwnd, int nIndex, LONG_PTR dwNewLong);
/// GWL_WNDPROC only: the window's current procedure; 0 for an unknown window or index.
LONG_PTR GetWindowLongA(HWND hwnd, int nIndex);
/// Installs proc as the window's procedure and returns the previous one (typed SetWindowLongA).
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc);
/// The window's current procedure (typed GetWindowLongA).
WNDPROC GetWindowProc(HWND hwnd);

/// Calls the procedure prev with the message and returns its result; 0 for a freed or null one.
LRESULT CallWindowProcA(WNDPROC prev, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
/// The default handling at the end of every chain: returns 0 for every message (a form handles
/// WM_CLOSE, WM_PAINT and the others in its own procedure, TForm::WndProc, before this).
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

/// Calls the window's current procedure at once; returns its result (0 for an unknown window).
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
/// Queues the message for the message loop; FALSE for an unknown window.
BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

/// A message-only window (no SDL window): its handle is outside the range of SDL window IDs.
/// Timers use one each. Deallocating removes its timers and queued messages.
HWND AllocateHWnd(TWndMethod method);
/// Destroys a window made by AllocateHWnd.
void DeallocateHWnd(HWND hwnd);

/// The handle names a live window.
BOOL IsWindow(HWND hwnd);
/// The window is shown.
BOOL IsWindowVisible(HWND hwnd);

/// @}
