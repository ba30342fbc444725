/*
 * Turns WM_TIMER messages on a private message-only window into OnTimer calls. The constructor
 * creates the window; a setter that changes something calls UpdateTimer, which rebuilds the
 * window's one timer from the interval, the enabled flag and the handler. Ticks come back through
 * WndProc to Timer.
 */
#include "framework/timer.h"

#include "framework/class_registry.h"
#include "framework/window_api.h"
#include "framework/wndproc.h"

namespace {
constexpr UINT kTimerId = 1;
}

namespace vorn::detail {
void RegisterTimerClass() {
  RegisterComponentClass<TTimer>("TTimer", "TComponent")
      .Integer("Interval", &TTimer::SetInterval)
      .Boolean("Enabled", &TTimer::SetEnabled)
      .Event<TNotifyEvent>("OnTimer", &TTimer::SetOnTimer);
}
}  // namespace vorn::detail

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  FWindowHandle = AllocateHWnd([this](TMessage& m) { WndProc(m); });
}

TTimer::~TTimer() {
  FEnabled = false;
  // Takes the timer and any queued messages along, so no later tick reaches the destroyed object.
  DeallocateHWnd(FWindowHandle);
}

void TTimer::SetInterval(int Value) {
  unsigned v = Value < 0 ? 0u : static_cast<unsigned>(Value);
  if (v == FInterval) return;
  FInterval = v;
  UpdateTimer();
}

void TTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetOnTimer(const TNotifyEvent& Value) {
  FOnTimer = Value;
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  // Killing first covers both a stop and a restart; a restarted timer waits a full interval from
  // now.
  KillTimer(FWindowHandle, kTimerId);
  if (FInterval != 0 && FEnabled && FOnTimer.Assigned()) SetTimer(FWindowHandle, kTimerId, FInterval);
}

void TTimer::Timer() { FOnTimer(this); }

void TTimer::WndProc(TMessage& Message) {
  if (Message.Msg != WM_TIMER) {
    Message.Result = DefWindowProcA(FWindowHandle, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  Timer();
}
