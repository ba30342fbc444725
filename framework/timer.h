/// \file
/// TTimer: calls OnTimer every Interval milliseconds while Enabled and OnTimer is assigned.
/// A tick is a WM_TIMER message on the timer's own message-only window, delivered only by the
/// message loop (TApplication) and only when nothing else is waiting; at most one tick is
/// pending, so a handler slower than Interval delays the next tick and never queues several.
/// An exception from OnTimer goes, through the loop, to the application's exception handler.
/// \ingroup framework
#pragma once

/// \addtogroup framework
/// @{

#include "framework/component.h"
#include "framework/events.h"
#include "framework/messages.h"
#include "platform/wintypes.h"

/// A timer component that fires OnTimer from the message loop.
class TTimer : public TComponent {
 public:
  /// \param AOwner the form that owns it.
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  /// Milliseconds between ticks.
  unsigned Interval() const { return FInterval; }
  void SetInterval(int Value);  ///< milliseconds; 0 stops the timer; default 1000
  /// The timer runs.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);  ///< default true
  /// The handler called at each tick, with the timer as Sender.
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  /// Sets the handler; an unassigned one stops the ticks.
  void SetOnTimer(const TNotifyEvent& Value);

 protected:
  virtual void Timer();  ///< fires OnTimer

 private:
  void UpdateTimer();
  void WndProc(TMessage& Message);

  unsigned FInterval = 1000;
  bool FEnabled = true;
  TNotifyEvent FOnTimer;
  HWND FWindowHandle = NullHWND;
};

/// @}
