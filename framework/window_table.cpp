// Window procedures, windows, the posted-message queue, timers and invalidation. Single
// threaded: everything runs on the thread of the message loop.
#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <utility>

#include "framework/messages.h"
#include "framework/window_api.h"
#include "framework/window_system.h"
#include "framework/wndproc.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Window {
  WNDPROC proc = NullWndProc;
  bool invalid = false;
  bool visible = false;
};

struct Timer {
  std::chrono::milliseconds interval{0};
  Clock::time_point due;
};

// The tables live as long as the process: windows are still torn down at its very end.
struct State {
  std::map<std::uintptr_t, std::shared_ptr<TWindowProcedure>> procs;
  // Numbering starts at 1 because 0 is NullWndProc. Numbers are not reused, so a handle kept after
  // FreeObjectInstance finds nothing rather than another owner's procedure.
  std::uintptr_t nextProc = 1;
  std::map<HWND, Window> windows;
  // Counts up from the value that IsMessageOnly compares with; the two must stay equal.
  std::uintptr_t nextMessageOnly = 0x40000000;
  std::deque<MSG> queue;
  std::map<std::pair<HWND, UINT>, Timer> timers;
  std::function<void()> onException;
};

State& S() {
  static State* state = new State;
  return *state;
}

// Written by RequestQuit, possibly inside a signal handler, where a volatile sig_atomic_t may be
// stored to portably.
volatile std::sig_atomic_t quitRequested = 0;

}  // namespace

WNDPROC MakeWndProc(TWindowProcedure proc) {
  auto& s = S();
  std::uintptr_t id = s.nextProc++;
  s.procs.emplace(id, std::make_shared<TWindowProcedure>(std::move(proc)));
  return WNDPROC{id};
}

WNDPROC MakeObjectInstance(TWndMethod method) {
  return MakeWndProc([method = std::move(method)](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
    // Result starts at 0, so a method that does not set it makes the call return 0.
    TMessage m{msg, w, l, 0};
    method(m);
    return m.Result;
  });
}

void FreeObjectInstance(WNDPROC proc) { S().procs.erase(static_cast<std::uintptr_t>(proc)); }

LRESULT CallWindowProcA(WNDPROC prev, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto& s = S();
  auto it = s.procs.find(static_cast<std::uintptr_t>(prev));
  if (it == s.procs.end()) return 0;
  std::shared_ptr<TWindowProcedure> keep = it->second;  // the call may free the procedure
  return (*keep)(hwnd, msg, wParam, lParam);
}

LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) { return 0; }

WNDPROC GetWindowProc(HWND hwnd) {
  auto& w = S().windows;
  auto it = w.find(hwnd);
  return it == w.end() ? NullWndProc : it->second.proc;
}

WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
  auto& w = S().windows;
  auto it = w.find(hwnd);
  if (it == w.end()) return NullWndProc;
  return std::exchange(it->second.proc, proc);
}

LONG_PTR SetWindowLongA(HWND hwnd, int nIndex, LONG_PTR dwNewLong) {
  if (nIndex != GWL_WNDPROC) return 0;
  return static_cast<LONG_PTR>(SetWindowProc(hwnd, static_cast<WNDPROC>(dwNewLong)));
}

LONG_PTR GetWindowLongA(HWND hwnd, int nIndex) {
  if (nIndex != GWL_WNDPROC) return 0;
  return static_cast<LONG_PTR>(GetWindowProc(hwnd));
}

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The procedure is looked up at each call, so a replacement takes effect with the next message,
  // even one already queued.
  WNDPROC proc = GetWindowProc(hwnd);
  if (proc == NullWndProc) return 0;
  return CallWindowProcA(proc, hwnd, msg, wParam, lParam);
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!vorn::ws::HasWindow(hwnd)) return FALSE;
  S().queue.push_back(MSG{hwnd, msg, wParam, lParam});
  return TRUE;
}

HWND AllocateHWnd(TWndMethod method) {
  HWND h{S().nextMessageOnly++};
  vorn::ws::AddWindow(h, MakeObjectInstance(std::move(method)), false);
  return h;
}

void DeallocateHWnd(HWND hwnd) {
  // The handle must be read while the window is still in the table; after RemoveWindow,
  // GetWindowProc would return NullWndProc and the callable would stay in procs.
  WNDPROC proc = GetWindowProc(hwnd);
  vorn::ws::RemoveWindow(hwnd);
  FreeObjectInstance(proc);
}

BOOL IsWindow(HWND hwnd) { return vorn::ws::HasWindow(hwnd) ? TRUE : FALSE; }

BOOL IsWindowVisible(HWND hwnd) {
  auto it = S().windows.find(hwnd);
  return it != S().windows.end() && it->second.visible ? TRUE : FALSE;
}

UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs) {
  if (!vorn::ws::HasWindow(hwnd) || elapseMs == 0) return 0;
  std::chrono::milliseconds interval(elapseMs);
  // Overwriting the entry moves the due time too: a 1000 ms timer set again after 900 ms ticks
  // 1000 ms after that second call, not 100 ms.
  S().timers[{hwnd, id}] = Timer{interval, Clock::now() + interval};
  return id;
}

BOOL KillTimer(HWND hwnd, UINT id) { return S().timers.erase({hwnd, id}) ? TRUE : FALSE; }

BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) {
  if (!vorn::ws::HasWindow(hwnd)) return FALSE;
  vorn::ws::Invalidate(hwnd);
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  if (!vorn::ws::HasWindow(hwnd)) return FALSE;
  if (vorn::ws::IsInvalid(hwnd) && IsWindowVisible(hwnd)) {
    // The flag is cleared before the paint so that an InvalidateRect made by the handler survives
    // and leads to another paint.
    vorn::ws::Validate(hwnd);
    SendMessageA(hwnd, WM_PAINT, 0, 0);
  }
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, void*, UINT flags) {
  if (!vorn::ws::HasWindow(hwnd)) return FALSE;
  if (flags & RDW_INVALIDATE) InvalidateRect(hwnd, rect, (flags & RDW_ERASE) ? TRUE : FALSE);
  if (flags & RDW_UPDATENOW) UpdateWindow(hwnd);
  return TRUE;
}

BOOL DrawMenuBar(HWND hwnd) { return IsWindow(hwnd); }

namespace vorn::ws {

void AddWindow(HWND hwnd, WNDPROC proc, bool invalid) { S().windows[hwnd] = Window{proc, invalid, false}; }

void SetVisible(HWND hwnd, bool visible) {
  if (auto it = S().windows.find(hwnd); it != S().windows.end()) it->second.visible = visible;
}

void RemoveWindow(HWND hwnd) {
  auto& s = S();
  // Timers and queued messages go with the window, so a later window given the same handle cannot
  // receive them. A handler may cause this in the middle of a pass, and the loops in PumpOnce
  // allow for it.
  s.windows.erase(hwnd);
  std::erase_if(s.timers, [hwnd](const auto& t) { return t.first.first == hwnd; });
  std::erase_if(s.queue, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
}

bool HasWindow(HWND hwnd) { return S().windows.count(hwnd) != 0; }

HWND FindWindow(const std::function<bool(HWND)>& match) {
  for (const auto& entry : S().windows)
    if (match(entry.first)) return entry.first;
  return NullHWND;
}
bool IsMessageOnly(HWND hwnd) { return static_cast<std::uintptr_t>(hwnd) >= 0x40000000; }

void Invalidate(HWND hwnd) {
  if (auto it = S().windows.find(hwnd); it != S().windows.end()) it->second.invalid = true;
}
bool IsInvalid(HWND hwnd) {
  auto it = S().windows.find(hwnd);
  return it != S().windows.end() && it->second.invalid;
}
void Validate(HWND hwnd) {
  if (auto it = S().windows.find(hwnd); it != S().windows.end()) it->second.invalid = false;
}

void SetDispatchExceptionHandler(std::function<void()> handler) { S().onException = std::move(handler); }

void Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  try {
    SendMessageA(hwnd, msg, wParam, lParam);
  } catch (const std::exception&) {
    // With no handler installed the exception goes on to the caller; one not derived from
    // std::exception does so in either case.
    if (!S().onException) throw;
    S().onException();
  }
}

void RequestQuit() { quitRequested = 1; }

bool TakeQuitRequest() {
  if (!quitRequested) return false;
  quitRequested = 0;
  return true;
}

int PumpOnce() {
  auto& s = S();
  int n = PumpSdlEvents();

  // The count is fixed before the first handler runs, so a handler that keeps posting cannot hold
  // the pass here forever. The queue is tested as well because a handler may remove a window and
  // its messages: with three queued, if the first handler removes the owner of the other two,
  // count is still 2 but the queue is empty.
  for (std::size_t count = s.queue.size(); count > 0 && !s.queue.empty(); --count) {
    MSG m = s.queue.front();
    s.queue.pop_front();
    Dispatch(m.hwnd, m.message, m.wParam, m.lParam);
    n++;
  }

  // The handles are collected first because a paint handler may remove windows, which would
  // invalidate an iterator into the map.
  std::vector<HWND> invalid;
  for (const auto& [h, w] : s.windows)
    if (w.invalid && w.visible) invalid.push_back(h);
  for (HWND h : invalid) {
    // An earlier paint may have removed this window or already painted it through UpdateWindow.
    if (!IsInvalid(h)) continue;
    Validate(h);
    Dispatch(h, WM_PAINT, 0, 0);
    n++;
  }

  // A due timer gets one tick and is rescheduled from the moment it was taken, so ticks that
  // fall due while a handler runs collapse into the one pending tick. The keys are taken before
  // the handlers run (they may kill or set timers), in chunks of fixed room so that a frame's
  // tick allocates nothing; a pass takes no more ticks than there were timers.
  const auto now = Clock::now();
  // With 20 timers due, the first round takes 16 and leaves 4, and the second takes those and ends
  // the loop. The value of now stays fixed across rounds and a ticked timer is moved past it, so
  // no later round picks it again.
  for (std::size_t left = s.timers.size(); left > 0;) {
    std::array<std::pair<HWND, UINT>, 16> due;
    std::size_t count = 0;
    for (const auto& [key, t] : s.timers)
      if (t.due <= now && count < std::min(due.size(), left)) due[count++] = key;
    if (count == 0) break;
    left -= count;
    for (const auto& key : std::span(due.data(), count)) {
      // Looked up again because an earlier handler in this chunk may have killed it.
      auto it = s.timers.find(key);
      if (it == s.timers.end()) continue;
      // Moved before the dispatch, since the handler may erase the entry. A 100 ms timer due at
      // 1000 ms but taken at 1030 ms is next due at 1130 ms.
      it->second.due = Clock::now() + it->second.interval;
      Dispatch(key.first, WM_TIMER, key.second, 0);
      n++;
    }
  }
  return n;
}

int MillisecondsToNextTimer() {
  auto& s = S();
  if (s.timers.empty()) return -1;
  auto next = std::min_element(s.timers.begin(), s.timers.end(),
                               [](const auto& a, const auto& b) { return a.second.due < b.second.due; })
                  ->second.due;
  // The cast drops the fraction, so 1.9 ms left gives 1. An overdue timer gives a negative count,
  // which is raised to 0 because -1 means that there is no timer.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
  return ms < 0 ? 0 : static_cast<int>(ms);
}

}  // namespace vorn::ws
