/// \file
/// The class registry: the stand-in for the framework's run-time type information of published
/// properties, events, methods and fields, which form descriptions are streamed through.
///
/// Each component class registers itself once, in the .cpp file that defines its constructor
/// (a static-library object file that nothing references is not linked, so a registration in
/// a file of its own can be lost):
///
/// \code
///   static const bool registered = [] {
///     RegisterComponentClass<TTimer>("TTimer", "TComponent")
///         .Integer("Interval", &TTimer::SetInterval)
///         .Boolean("Enabled", &TTimer::SetEnabled)
///         .Event<TNotifyEvent>("OnTimer", &TTimer::SetOnTimer);
///     return true;
///   }();
/// \endcode
///
/// A form class also registers its published methods (handlers that `OnX = Name` binds), its
/// published component fields (set when the reader creates the component of that name) and
/// its description:
///
/// \code
///   RegisterComponentClass<TForm1>("TForm1", "TForm")
///       .Description(kUnit1Description, "unit1.dfm")
///       .Field("Timer1", &TForm1::Timer1)
///       .Method("FormCreate", &TForm1::FormCreate)
///       .Method("Timer1Timer", &TForm1::Timer1Timer);
/// \endcode
///
/// A class that publishes component fields publishes one for each component of its description:
/// a component without one is an error (EReadError naming the line, the component and the class),
/// as the class's code would find its pointer null. A class that publishes no fields (a plain
/// TForm filled from a description) reaches its components with FindComponent.
///
/// Class names are found without regard to ASCII case; property and method names must match
/// exactly. Properties are looked up in the class and then its ancestors. Property names may be dotted
/// ("Font.Height"): the setter reaches the sub-object itself. Setters run as each value is read
/// (csLoading is set meanwhile); a value of the wrong kind, an identifier that is not a member
/// of the property's type, an unknown property or method are errors (EReadError) naming the
/// description's line.
/// \ingroup framework
#pragma once

/// \addtogroup framework
/// @{

#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/component.h"
#include "framework/events.h"
#include "framework/exceptions.h"
#include "framework/set.h"

/// A property value as a form description writes it.
struct TPropertyValue {
  /// What the description wrote.
  enum class Kind {
    Integer,     ///< A number (Integer).
    String,      ///< A quoted string (Text).
    Identifier,  ///< A name: True/False, a constant, an enumeration member or a method (Text).
    Set          ///< A bracketed list of members (Items).
  };
  Kind kind = Kind::Integer;  ///< Which of the fields below holds the value.
  std::int64_t Integer = 0;   ///< The number, for Kind::Integer.
  std::string Text;                 ///< String (UTF-8) or Identifier
  std::vector<std::string> Items;   ///< Set members
  int Line = 0;                     ///< line of the description it was read from
  std::string Source;               ///< name of the description (for messages)

  /// The kind's name for messages ("integer", "string", ...).
  std::string KindName() const;
  /// "unit1.dfm(12): " for messages.
  std::string Where() const;
};

class TReader;

/// Applies a value read from a description to a property of instance.
using TPropertySetter = std::function<void(TObject& instance, const TPropertyValue& value, TReader& reader)>;
/// Makes an instance of a registered class owned by owner.
using TComponentFactory = std::function<TComponent*(TComponent* owner)>;
/// Builds an event (a TEvent<...> in a std::any) bound to a method of the given root instance.
using TMethodBinder = std::function<std::any(TObject& root)>;
/// Stores a just-created component into a field of the root; false when its type does not fit.
using TFieldSetter = std::function<bool(TObject& root, TComponent* component)>;

/// What the registry knows of one class: its name, ancestor, C++ type, factory, published
/// properties, methods and fields, and its form description. Made by RegisterClassInfo.
class TClassInfo {
 public:
  /// Use RegisterClassInfo or RegisterComponentClass instead.
  TClassInfo(std::string name, const TClassInfo* parent, std::type_index type, TComponentFactory factory);

  /// The registered name.
  const std::string& ClassName() const { return FName; }
  /// The registered ancestor, or nullptr.
  const TClassInfo* Parent() const { return FParent; }
  /// The C++ type.
  std::type_index Type() const { return FType; }
  /// This class is ancestor or one of its descendants.
  bool InheritsFrom(const TClassInfo* ancestor) const;
  /// The class has a factory (it is concrete and constructible from an owner).
  bool CanCreate() const { return static_cast<bool>(FFactory); }
  /// Creates an instance owned by owner (CreateComponent semantics: AfterConstruction runs).
  TComponent* Create(TComponent* owner) const;

  /// Lookups walk the ancestors; nullptr when not found.
  const TPropertySetter* FindProperty(std::string_view name) const;
  /// A published method by name, in the class or an ancestor; nullptr when not found.
  const TMethodBinder* FindMethod(std::string_view name) const;
  /// A published component field by name, in the class or an ancestor; nullptr when not found.
  const TFieldSetter* FindField(std::string_view name) const;
  /// The class or an ancestor publishes at least one component field.
  bool HasFields() const;
  /// The form description registered for this class itself (not inherited); empty if none.
  const std::string& Description() const { return FDescription; }
  /// The description's name for messages ("unit1.dfm").
  const std::string& DescriptionName() const { return FDescriptionName; }

  /// Adds or replaces a published property.
  void AddProperty(const std::string& name, TPropertySetter setter);
  /// Adds or replaces a published method.
  void AddMethod(const std::string& name, TMethodBinder binder);
  /// Adds or replaces a published component field.
  void AddField(const std::string& name, TFieldSetter setter);
  /// Sets the class's form description and its name for messages.
  void SetDescription(std::string text, std::string sourceName);

 private:
  std::string FName;
  const TClassInfo* FParent;
  std::type_index FType;
  TComponentFactory FFactory;
  std::map<std::string, TPropertySetter, std::less<>> FProperties;
  std::map<std::string, TMethodBinder, std::less<>> FMethods;
  std::map<std::string, TFieldSetter, std::less<>> FFields;
  std::string FDescription;
  std::string FDescriptionName;
};

/// The registered class of this name (compared without regard to ASCII case); nullptr when none.
const TClassInfo* FindClass(std::string_view name);
/// The class registered for a C++ type; nullptr when none.
const TClassInfo* FindClassOf(const std::type_index& type);
/// The class registered for the instance's dynamic type; nullptr when none.
const TClassInfo* FindClassOf(const TObject& instance);

/// Registers a class under name, with the registered class parentName as ancestor (empty for
/// none). A second registration of a name raises Exception. The framework's own classes
/// (TComponent, TForm, TTimer) are always registered.
TClassInfo& RegisterClassInfo(const std::string& name, const std::string& parentName, std::type_index type,
                              TComponentFactory factory);

/// Conversions used by the typed builder; each raises EReadError naming the line on a mismatch.
namespace vorn::props {
/// A number, or an identifier among idents (may be nullptr).
std::int64_t ToInteger(const TPropertyValue& v, const std::map<std::string, std::int64_t, std::less<>>* idents);
/// True or False.
bool ToBoolean(const TPropertyValue& v);
/// A string.
const std::string& ToString(const TPropertyValue& v);
/// An identifier among members; its value.
std::int64_t ToEnumMember(const TPropertyValue& v, const std::vector<std::pair<std::string, std::int64_t>>& members);
/// A set of identifiers among members; bit n for each member of value n.
std::uint32_t ToSetBits(const TPropertyValue& v, const std::vector<std::pair<std::string, std::int64_t>>& members);
/// Looks the identifier up among the root's published methods and returns the bound event.
std::any BindMethod(const TPropertyValue& v, TReader& reader);
/// Raises EReadError: the method bound does not fit the event's type.
[[noreturn]] void ThrowEventTypeMismatch(const TPropertyValue& v, std::string_view property);
}  // namespace vorn::props

/// Typed, chainable registration of a class's published members (see RegisterComponentClass).
/// Each setter F is called as std::invoke(setter, T&, value): a member function or a callable.
template <class T>
class TClassBuilder {
 public:
  /// Builds onto info.
  explicit TClassBuilder(TClassInfo& info) : info_(info) {}
  /// The class being built.
  TClassInfo& Info() const { return info_; }

  /// Integer property; idents optionally names constants (Color = clBtnFace).
  template <class F>
  TClassBuilder& Integer(const std::string& name, F setter,
                         std::map<std::string, std::int64_t, std::less<>> idents = {}) {
    auto table = std::make_shared<const std::map<std::string, std::int64_t, std::less<>>>(std::move(idents));
    info_.AddProperty(name, [setter, table](TObject& o, const TPropertyValue& v, TReader&) {
      auto n = vorn::props::ToInteger(v, table->empty() ? nullptr : table.get());
      std::invoke(setter, static_cast<T&>(o), static_cast<int>(n));
    });
    return *this;
  }
  /// Boolean property (True/False).
  template <class F>
  TClassBuilder& Boolean(const std::string& name, F setter) {
    info_.AddProperty(name, [setter](TObject& o, const TPropertyValue& v, TReader&) {
      std::invoke(setter, static_cast<T&>(o), vorn::props::ToBoolean(v));
    });
    return *this;
  }
  /// String property.
  template <class F>
  TClassBuilder& String(const std::string& name, F setter) {
    info_.AddProperty(name, [setter](TObject& o, const TPropertyValue& v, TReader&) {
      std::invoke(setter, static_cast<T&>(o), vorn::props::ToString(v));
    });
    return *this;
  }
  /// Enumeration property: members names each identifier's value.
  template <class E, class F>
  TClassBuilder& Enum(const std::string& name, F setter, std::initializer_list<std::pair<const char*, E>> members) {
    auto table = MemberTable(members);
    info_.AddProperty(name, [setter, table](TObject& o, const TPropertyValue& v, TReader&) {
      std::invoke(setter, static_cast<T&>(o), static_cast<E>(vorn::props::ToEnumMember(v, *table)));
    });
    return *this;
  }
  /// Set property ([a, b]) of enumeration E: members names each identifier's value.
  template <class E, class F>
  TClassBuilder& Set(const std::string& name, F setter, std::initializer_list<std::pair<const char*, E>> members) {
    auto table = MemberTable(members);
    info_.AddProperty(name, [setter, table](TObject& o, const TPropertyValue& v, TReader&) {
      std::invoke(setter, static_cast<T&>(o), TSet<E>::FromBits(vorn::props::ToSetBits(v, *table)));
    });
    return *this;
  }
  /// Event property written through a setter: .Event<TNotifyEvent>("OnTimer", &TTimer::SetOnTimer)
  template <class Ev, class F>
  TClassBuilder& Event(const std::string& name, F setter) {
    info_.AddProperty(name, [setter, name](TObject& o, const TPropertyValue& v, TReader& r) {
      std::any bound = vorn::props::BindMethod(v, r);
      const Ev* ev = std::any_cast<Ev>(&bound);
      if (!ev) vorn::props::ThrowEventTypeMismatch(v, name);
      std::invoke(setter, static_cast<T&>(o), *ev);
    });
    return *this;
  }
  /// Event property that is a public field: .Event("OnCreate", &TForm::OnCreate)
  template <class Ev, class C>
  TClassBuilder& Event(const std::string& name, Ev C::*field) {
    return Event<Ev>(name, [field](T& t, const Ev& ev) { t.*field = ev; });
  }
  /// Any other property: the setter gets the raw value.
  TClassBuilder& Custom(const std::string& name, TPropertySetter setter) {
    info_.AddProperty(name, std::move(setter));
    return *this;
  }
  /// A published method that descriptions bind events to by name.
  template <class... A>
  TClassBuilder& Method(const std::string& name, void (T::*method)(A...)) {
    info_.AddMethod(name, [method](TObject& root) -> std::any {
      T* self = static_cast<T*>(&root);
      return TEvent<A...>([self, method](A... args) { (self->*method)(std::forward<A>(args)...); });
    });
    return *this;
  }
  /// A published component field, set when the reader creates the component of that name.
  template <class C>
  TClassBuilder& Field(const std::string& name, C* T::*field) {
    info_.AddField(name, [field](TObject& root, TComponent* c) {
      C* typed = dynamic_cast<C*>(c);
      if (!typed) return false;
      static_cast<T&>(root).*field = typed;
      return true;
    });
    return *this;
  }
  /// The class's form description (text) and its name for messages.
  TClassBuilder& Description(std::string text, std::string sourceName) {
    info_.SetDescription(std::move(text), std::move(sourceName));
    return *this;
  }

 private:
  template <class E>
  static std::shared_ptr<const std::vector<std::pair<std::string, std::int64_t>>> MemberTable(
      std::initializer_list<std::pair<const char*, E>> members) {
    auto t = std::make_shared<std::vector<std::pair<std::string, std::int64_t>>>();
    for (const auto& [n, e] : members) t->emplace_back(n, static_cast<std::int64_t>(e));
    return t;
  }
  TClassInfo& info_;
};

/// Registers T (constructible from an owner) under name with the registered ancestor parent.
template <class T>
TClassBuilder<T> RegisterComponentClass(const std::string& name, const std::string& parent) {
  static_assert(std::is_base_of_v<TComponent, T>, "registered classes are components");
  TComponentFactory factory;
  if constexpr (std::is_constructible_v<T, TComponent*> && !std::is_abstract_v<T>) {
    factory = [](TComponent* owner) -> TComponent* { return CreateComponent<T>(owner); };
  }
  return TClassBuilder<T>(RegisterClassInfo(name, parent, std::type_index(typeid(T)), std::move(factory)));
}

/// @}
