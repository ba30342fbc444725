/// \file
/// Events: assignable callables with an "assigned" test, the stand-in for method pointers.
///
/// \code
///   TNotifyEvent OnCreate;                        // empty: not assigned
///   OnCreate = [this](TObject* s) { Hook(s); };   // or TNotifyEvent::Bind(this, &T::Hook)
///   if (OnCreate.Assigned()) OnCreate(this);      // or Assigned(OnCreate)
///   TNotifyEvent saved = form->OnCreate;          // read, keep and call later
/// \endcode
///
/// An event is a value: copying it copies the binding (object and method), as a method pointer
/// does. Calling an unassigned event does nothing; the framework calls events only when
/// assigned, and notify events pass the component as Sender.
/// \ingroup framework
#pragma once

/// \addtogroup framework
/// @{

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "framework/set.h"
#include "platform/wintypes.h"

class TObject;

/// An event handler slot: empty, or a callable taking Args.
template <typename... Args>
class TEvent {
 public:
  /// The stored callable.
  using Function = std::function<void(Args...)>;

  /// Not assigned.
  TEvent() = default;
  /// Not assigned (`OnCreate = nullptr` clears an event).
  TEvent(std::nullptr_t) {}
  /// Assigned to any callable f taking Args.
  template <typename F,
            typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TEvent> &&
                                        std::is_invocable_v<F&, Args...>>>
  TEvent(F f) : fn_(std::move(f)) {}

  /// Binds a method of an object, as a method pointer does.
  template <typename T>
  static TEvent Bind(T* object, void (T::*method)(Args...)) {
    return TEvent([object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); });
  }

  /// A handler is assigned.
  bool Assigned() const { return static_cast<bool>(fn_); }
  /// Same as Assigned().
  explicit operator bool() const { return Assigned(); }

  /// Calls the handler when assigned; does nothing otherwise.
  void operator()(Args... args) const {
    if (fn_) fn_(std::forward<Args>(args)...);
  }

 private:
  Function fn_;
};

/// event.Assigned(), in the framework's spelling.
template <typename... Args>
bool Assigned(const TEvent<Args...>& event) {
  return event.Assigned();
}

/// An event that passes only its Sender (the component that fires it).
using TNotifyEvent = TEvent<TObject*>;

/// Keys and buttons held while an event happened.
enum TShiftStateItem {
  ssShift,  ///< Shift.
  ssAlt,    ///< Alt.
  ssCtrl,   ///< Ctrl.
  ssLeft,   ///< The left mouse button.
  ssRight,  ///< The right mouse button.
  ssMiddle, ///< The middle mouse button.
  ssDouble  ///< A double click.
};
/// Set of TShiftStateItem.
using TShiftState = TSet<TShiftStateItem>;

/// OnKeyDown/OnKeyUp: Sender, the virtual-key code (VK_*, messages.h; a handler may change it),
/// and the modifier keys held.
using TKeyEvent = TEvent<TObject*, WORD&, TShiftState>;
/// OnKeyPress: Sender and one character typed, as a Unicode code point (Enter 13, Backspace 8,
/// Tab 9 and Escape 27 too); a handler may change it.
using TKeyPressEvent = TEvent<TObject*, char32_t&>;
/// OnTextInput: Sender and the text typed, in UTF-8 (a character, or what an input method
/// committed).
using TTextInputEvent = TEvent<TObject*, const std::string&>;
/// OnTextEditing: Sender, an input method's composition still being edited (UTF-8), and the
/// cursor's place and the selected length in it, in characters.
using TTextEditingEvent = TEvent<TObject*, const std::string&, int, int>;

/// @}
