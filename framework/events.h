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
#include <type_traits>
#include <utility>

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

/// @}
