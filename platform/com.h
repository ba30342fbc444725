/// \file
/// Intrusive reference counting for the platform's interfaces, and the owning handle that
/// library code keeps them in.
/// \ingroup platform
#pragma once

/// \addtogroup platform
/// @{

#include <atomic>
#include <initializer_list>
#include <utility>

#include "platform/wintypes.h"

/// The identifier every platform object answers QueryInterface for.
inline constexpr GUID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

/// Every platform object starts with one reference, owned by whoever created it. Release
/// returns the references left, so callers can tell a clean release from one held elsewhere.
struct IUnknown {
  /// Stores the object as interface iid in *object with a new reference; E_NOINTERFACE (and
  /// nil) when it does not offer it.
  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  /// Adds a reference; returns the new count.
  virtual ULONG AddRef() = 0;
  /// Drops a reference and destroys the object at 0; returns the references left.
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;  ///< objects die through Release, never through a base pointer
};

/// The platform layer's helpers for holding and implementing platform objects.
namespace vorn::plat {

/// Owns one reference. Release() hands back the count that the object's Release returned and
/// leaves the handle nil; the destructor releases silently.
template <class T>
class ComPtr {
 public:
  /// Nil.
  ComPtr() = default;
  /// Nil.
  ComPtr(std::nullptr_t) {}
  /// Adopts a reference the caller already owns (a created or queried object).
  static ComPtr Adopt(T* raw) {
    ComPtr p;
    p.ptr_ = raw;
    return p;
  }
  /// Takes an extra reference on an object owned elsewhere.
  static ComPtr Share(T* raw) {
    if (raw) raw->AddRef();
    return Adopt(raw);
  }
  /// Shares other's object (AddRef).
  ComPtr(const ComPtr& other) : ptr_(other.ptr_) {
    if (ptr_) ptr_->AddRef();
  }
  /// Takes other's reference; other becomes nil.
  ComPtr(ComPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  /// Releases the object held and takes other's (copied or moved).
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(ptr_, other.ptr_);
    return *this;
  }
  ~ComPtr() { Release(); }

  /// Releases the reference and leaves the handle nil; returns the object's count left (0 when
  /// nil), which the display reports when it is not 0.
  ULONG Release() {
    T* p = std::exchange(ptr_, nullptr);
    return p ? p->Release() : 0;
  }
  /// The object, without a new reference.
  T* Get() const { return ptr_; }
  /// The object's members.
  T* operator->() const { return ptr_; }
  /// An object is held.
  explicit operator bool() const { return ptr_ != nullptr; }
  /// The out argument of a creating or querying call: drops any object held, then receives one.
  T** Put() {
    Release();
    return &ptr_;
  }
  /// Put() for calls that take a void** (QueryInterface, DirectDrawCreateEx).
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }
  /// Hands the reference to the caller.
  T* Detach() { return std::exchange(ptr_, nullptr); }

  /// Same object.
  friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.ptr_ == b.ptr_; }

 private:
  T* ptr_ = nullptr;
};

namespace detail {
inline std::atomic<long> liveObjects{0};
}
/// Platform objects made and not yet destroyed: a long run can check that it holds steady.
inline long LiveObjectCount() { return detail::liveObjects.load(std::memory_order_relaxed); }

/// The reference count of an implementation. Counted references are the ones AddRef and Release
/// report; holds are links between platform objects (a palette set on a surface, a render target
/// of a device) that keep the object alive without showing in the count, so that releasing an
/// object that is still attached reports 0 as long as no caller leaked a reference. For
/// implementers of platform objects (backends, test doubles).
template <class Interface>
class RefCounted : public Interface {
 public:
  /// Adds a counted reference.
  ULONG AddRef() override { return ++refs_; }
  /// Drops a counted reference (never below 0); the object is destroyed when no reference and
  /// no hold is left.
  ULONG Release() override {
    if (refs_ == 0) return 0;  // a release too many must not free the object twice
    const ULONG left = --refs_;
    DestroyIfUnused();
    return left;
  }
  /// Adds a hold.
  void Hold() { ++holds_; }
  /// Drops a hold; the object is destroyed when no reference and no hold is left.
  void Drop() {
    --holds_;
    DestroyIfUnused();
  }

 protected:
  RefCounted() { detail::liveObjects.fetch_add(1, std::memory_order_relaxed); }
  virtual ~RefCounted() { detail::liveObjects.fetch_sub(1, std::memory_order_relaxed); }
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  /// Answers for IUnknown and the given interface identifiers.
  HRESULT QueryOwn(REFIID iid, void** object, std::initializer_list<const GUID*> own) {
    if (!object) return E_POINTER;
    *object = nullptr;
    bool match = iid == IID_IUnknown;
    for (const GUID* g : own) match = match || iid == *g;
    if (!match) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<Interface*>(this);
    return S_OK;
  }

 private:
  void DestroyIfUnused() {
    if (refs_ == 0 && holds_ == 0) delete this;
  }
  ULONG refs_ = 1;
  ULONG holds_ = 0;
};

/// A hold on a platform object: the link from one object to another (see RefCounted).
template <class Impl>
class Held {
 public:
  /// Nothing held.
  Held() = default;
  /// Holds p (may be nil).
  explicit Held(Impl* p) : ptr_(p) {
    if (ptr_) ptr_->Hold();
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  /// Takes other's hold.
  Held(Held&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  /// Drops the hold kept and takes other's.
  Held& operator=(Held&& other) noexcept {
    if (this != &other) {
      Reset();
      ptr_ = std::exchange(other.ptr_, nullptr);
    }
    return *this;
  }
  ~Held() { Reset(); }
  /// Drops the hold.
  void Reset() {
    if (Impl* p = std::exchange(ptr_, nullptr)) p->Drop();
  }
  /// The object held.
  Impl* Get() const { return ptr_; }
  /// The held object's members.
  Impl* operator->() const { return ptr_; }
  /// An object is held.
  explicit operator bool() const { return ptr_ != nullptr; }

 private:
  Impl* ptr_ = nullptr;
};

/// Creates an implementation object with its first reference and hands that reference out.
template <class Impl, class... Args>
Impl* NewObject(Args&&... args) {
  return new Impl(std::forward<Args>(args)...);
}

}  // namespace vorn::plat

/// @}
