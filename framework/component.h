/// \file
/// TComponent: a named object with an owner. The owner frees its components (Free) when it is
/// freed, the last created first; each leaves the owner's list before it is freed. ComponentState
/// carries csLoading while a form
/// description is streamed in and csDesigning in the form designer (tests set it with
/// SetDesigning; a component created with a designing owner is designing from the start of its
/// constructor, as the framework's InsertComponent does).
/// \ingroup framework
#pragma once

/// \addtogroup framework
/// @{

#include <string>
#include <vector>

#include "framework/object.h"
#include "framework/screen.h"
#include "framework/set.h"

/// State flags of a component.
enum TComponentStateFlag {
  csLoading,     ///< Its form description is being read.
  csReading,     ///< Its properties are being read.
  csWriting,     ///< Its properties are being written.
  csDestroying,  ///< It is being freed.
  csDesigning    ///< It is in the form designer (not running).
};
/// Set of TComponentStateFlag.
using TComponentState = TSet<TComponentStateFlag>;

/// A named object with an owner that frees it; the base of forms and of the library's components.
class TComponent : public TObject {
 public:
  /// Joins AOwner's list of components (nullptr for none); the owner will free it.
  explicit TComponent(TComponent* AOwner);
  /// Sets csDestroying and frees the owned components (last created first).
  void BeforeDestruction() override;
  /// Frees owned components still left (after a bare delete), then leaves the owner's list.
  ~TComponent() override;

  /// The screen, as a form's and a component's code names it (vorn::Screen elsewhere).
  static constexpr TScreen& Screen = vorn::Screen;

  /// The owner, or nullptr.
  TComponent* Owner() const { return FOwner; }
  /// The name given in the form description ("Vorn1"), or empty.
  const std::string& Name() const { return FName; }
  /// Sets the name.
  virtual void SetName(const std::string& NewName);

  /// Number of owned components.
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  /// The owned component at Index, in creation order; std::out_of_range outside 0..ComponentCount()-1.
  TComponent* Components(int Index) const { return FComponents.at(static_cast<std::size_t>(Index)); }
  /// The owned component with this name (compared without regard to ASCII case), or nullptr.
  TComponent* FindComponent(const std::string& AName) const;

  /// The state flags.
  TComponentState ComponentState() const { return FComponentState; }
  /// csDesigning is set.
  bool IsDesigning() const { return FComponentState.Contains(csDesigning); }
  /// csLoading is set.
  bool IsLoading() const { return FComponentState.Contains(csLoading); }
  /// Sets or clears csDesigning on this component and, recursively, on what it owns.
  void SetDesigning(bool Value, bool SetChildren = true);

  /// Called once after the component's properties were read from a form description. The
  /// reader clears csLoading before the call; an override calls TComponent::Loaded first.
  virtual void Loaded();

  /// Frees every owned component, last created first; each leaves the list before it is freed
  /// (its Owner stays readable during its destruction).
  void DestroyComponents();

  /// For the reader and the framework: set or clear one state flag.
  void SetComponentStateFlag(TComponentStateFlag Flag, bool On);

  /// Adds AComponent to the owned list; its Owner becomes this component.
  void InsertComponent(TComponent* AComponent);
  /// Takes AComponent from the owned list; its Owner becomes nullptr.
  void RemoveComponent(TComponent* AComponent);

 private:

  TComponent* FOwner = nullptr;
  std::string FName;
  std::vector<TComponent*> FComponents;
  TComponentState FComponentState;
};

/// Creates a component the way the framework does: the constructor, then AfterConstruction.
/// An orderly halt (Halt) during the constructor leaves the half-made object alone instead of
/// destroying it with its owner.
template <class T>
T* CreateComponent(TComponent* AOwner);

namespace vorn::detail {
// Marks the span in which an object is under construction, for Halt.
class ConstructionGuard {
 public:
  ConstructionGuard();
  ~ConstructionGuard();
  ConstructionGuard(const ConstructionGuard&) = delete;
  ConstructionGuard& operator=(const ConstructionGuard&) = delete;
  void Done();
};
}  // namespace vorn::detail

template <class T>
T* CreateComponent(TComponent* AOwner) {
  vorn::detail::ConstructionGuard guard;
  T* instance = new T(AOwner);
  guard.Done();
  instance->AfterConstruction();
  return instance;
}

/// @}
