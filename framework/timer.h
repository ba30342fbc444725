/// \file
/// TTimer: calls OnTimer every Interval milliseconds while Enabled and OnTimer is assigned.
/// A tick is a WM_TIMER message on the timer's own message-only window, delivered only by the
/// message loop (application.h) and only when nothing else is waiting; at most one tick is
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

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  unsigned Interval() const { return FInterval; }
  void SetInterval(int Value);  ///< milliseconds; 0 stops the timer; default 1000
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);  ///< default true
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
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
