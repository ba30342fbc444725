/*
 * Carries out the destruction sequence and the class name lookup of the root class.
 */
#include "framework/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "framework/class_registry.h"

void TObject::Free() {
  BeforeDestruction();
  delete this;
}

std::string TObject::ClassName() const {
  if (const TClassInfo* info = FindClassOf(*this)) return info->ClassName();
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, so the pointer frees it with std::free rather than
  // delete.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status),
                                               std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(typeid(*this).name());
}
