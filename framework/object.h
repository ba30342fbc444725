/// \file
/// TObject: the root of the framework's class tree.
///
/// Life of an object, as in the framework it stands in for:
/// - creation: constructor, then AfterConstruction (CreateComponent and
/// TApplication::CreateForm call it; forms stream their description there);
/// - destruction: Free() = BeforeDestruction, then delete. Components free what they own in
/// their BeforeDestruction, while the whole object (every derived part) is
/// still alive, so handlers that owned components call on destruction may still
/// use the owner's fields. Free objects with Free() or FreeAndNil(); a bare
/// `delete` skips BeforeDestruction (owned components are then still freed, by
/// ~TComponent, but after the derived parts are gone).
/// \ingroup framework
#pragma once

/// \addtogroup framework
/// @{

#include <string>

/// The root of the framework's classes: not copyable, destroyed through Free().
class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  /// Runs after the constructor when made by CreateComponent or TApplication::CreateForm.
  virtual void AfterConstruction() {}
  /// Runs in Free() before delete, while every derived part is still alive.
  virtual void BeforeDestruction() {}
  /// BeforeDestruction, then delete this.
  void Free();

  /// The registered class name ("TForm1", "TTimer"); for an unregistered class, the C++ name.
  std::string ClassName() const;
};

/// Sets object to nullptr, then frees what it pointed to (nothing for nullptr).
template <class T>
void FreeAndNil(T*& object) {
  T* o = object;
  object = nullptr;
  if (o) o->Free();
}

/// @}
