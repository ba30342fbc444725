/// \file
/// TComponent: a named object with an owner. The owner frees its components (Free) when it is
/// freed, the last created first; each leaves the owner's list before it is freed. ComponentState carries csLoading while a form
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
#include "framework/set.h"

enum TComponentStateFlag { csLoading, csReading, csWriting, csDestroying, csDesigning };
using TComponentState = TSet<TComponentStateFlag>;

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner);
  /// Sets csDestroying and frees the owned components (last created first).
  void BeforeDestruction() override;
  /// Frees owned components still left (after a bare delete), then leaves the owner's list.
  ~TComponent() override;

  TComponent* Owner() const { return FOwner; }
  const std::string& Name() const { return FName; }
  virtual void SetName(const std::string& NewName);

  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int Index) const { return FComponents.at(static_cast<std::size_t>(Index)); }
  /// The owned component with this name (compared without regard to ASCII case), or nullptr.
  TComponent* FindComponent(const std::string& AName) const;

  TComponentState ComponentState() const { return FComponentState; }
  bool IsDesigning() const { return FComponentState.Contains(csDesigning); }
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

  /// Adds to or takes from the owned list (the component's Owner follows).
  void InsertComponent(TComponent* AComponent);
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
/// Marks the span in which an object is under construction, for Halt (see halt.cpp).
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
