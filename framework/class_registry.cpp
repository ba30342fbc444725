/*
 * Keeps a process-wide table of component classes and turns values read from form descriptions
 * into typed ones. Registration stores a TClassInfo under its lower-case name and its C++ type;
 * ancestors are linked by pointer, so member lookups climb from a class to its root. Name and type
 * lookups, like registration, first make sure the framework's own classes are present. The
 * conversions in vorn::props either return a value or raise EReadError prefixed with the
 * description's name and line, and BindMethod joins both halves by finding an event's handler in
 * the class of the reader's root.
 */
#include "framework/class_registry.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <unordered_map>

#include "framework/detail/form_reader.h"

namespace vorn::detail {
// Calling these by name also makes the linker keep the object files of the form and the timer,
// which a static library would otherwise drop when nothing else refers to them.
void RegisterFormClass();   // form.cpp
void RegisterTimerClass();  // timer.cpp
}  // namespace vorn::detail

namespace {

std::string Lower(std::string_view s) {
  std::string r(s);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // bytes of 0x80 and above would be where char is signed.
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return r;
}

struct Registry {
  std::map<std::string, std::unique_ptr<TClassInfo>, std::less<>> byName;  // lower-case names
  // Points into the objects byName owns. Each is held by unique_ptr, so its address stays the same
  // as the maps grow, and FParent pointers and returned references stay valid.
  std::unordered_map<std::type_index, const TClassInfo*> byType;
};

// Never destroyed: classes are looked up while forms are freed at the end of the program.
Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

void EnsureFrameworkClasses() {
  static bool done = false;
  if (done) return;
  // Set before registering, because RegisterClassInfo calls this function again; setting it
  // afterwards would recurse without end.
  done = true;
  // Comes first, since an ancestor must be registered before a class that names it. The null
  // factory makes Create raise for a plain TComponent.
  RegisterClassInfo("TComponent", "", std::type_index(typeid(TComponent)), nullptr);
  vorn::detail::RegisterFormClass();
  vorn::detail::RegisterTimerClass();
}

[[noreturn]] void Fail(const TPropertyValue& v, const std::string& what) { throw EReadError(v.Where() + what); }

}  // namespace

std::string TPropertyValue::KindName() const {
  switch (kind) {
    case Kind::Integer: return "an integer";
    case Kind::String: return "a string";
    case Kind::Identifier: return "the identifier " + Text;
    case Kind::Set: return "a set";
  }
  return "a value";
}

std::string TPropertyValue::Where() const { return Source + "(" + std::to_string(Line) + "): "; }

TClassInfo::TClassInfo(std::string name, const TClassInfo* parent, std::type_index type, TComponentFactory factory)
    : FName(std::move(name)), FParent(parent), FType(type), FFactory(std::move(factory)) {}

bool TClassInfo::InheritsFrom(const TClassInfo* ancestor) const {
  for (const TClassInfo* c = this; c; c = c->FParent)
    if (c == ancestor) return true;
  return false;
}

TComponent* TClassInfo::Create(TComponent* owner) const {
  if (!FFactory) throw Exception("Class " + FName + " cannot be created");
  return FFactory(owner);
}

const TPropertySetter* TClassInfo::FindProperty(std::string_view name) const {
  // Starts at the class itself, so a property registered again in a descendant hides the
  // ancestor's one of the same name.
  for (const TClassInfo* c = this; c; c = c->FParent)
    if (auto it = c->FProperties.find(name); it != c->FProperties.end()) return &it->second;
  return nullptr;
}

const TMethodBinder* TClassInfo::FindMethod(std::string_view name) const {
  for (const TClassInfo* c = this; c; c = c->FParent)
    if (auto it = c->FMethods.find(name); it != c->FMethods.end()) return &it->second;
  return nullptr;
}

const TFieldSetter* TClassInfo::FindField(std::string_view name) const {
  for (const TClassInfo* c = this; c; c = c->FParent)
    if (auto it = c->FFields.find(name); it != c->FFields.end()) return &it->second;
  return nullptr;
}

bool TClassInfo::HasFields() const {
  for (const TClassInfo* c = this; c; c = c->FParent)
    if (!c->FFields.empty()) return true;
  return false;
}

void TClassInfo::AddProperty(const std::string& name, TPropertySetter setter) { FProperties[name] = std::move(setter); }
void TClassInfo::AddMethod(const std::string& name, TMethodBinder binder) { FMethods[name] = std::move(binder); }
void TClassInfo::AddField(const std::string& name, TFieldSetter setter) { FFields[name] = std::move(setter); }
void TClassInfo::SetDescription(std::string text, std::string sourceName) {
  FDescription = std::move(text);
  FDescriptionName = std::move(sourceName);
}

const TClassInfo* FindClass(std::string_view name) {
  EnsureFrameworkClasses();
  auto& r = TheRegistry();
  auto it = r.byName.find(Lower(name));
  return it == r.byName.end() ? nullptr : it->second.get();
}

const TClassInfo* FindClassOf(const std::type_index& type) {
  EnsureFrameworkClasses();
  auto& r = TheRegistry();
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : it->second;
}

// typeid on a polymorphic reference gives the dynamic type, and the match is exact: an instance of
// an unregistered subclass yields nullptr, not its ancestor's entry.
const TClassInfo* FindClassOf(const TObject& instance) { return FindClassOf(std::type_index(typeid(instance))); }

TClassInfo& RegisterClassInfo(const std::string& name, const std::string& parentName, std::type_index type,
                              TComponentFactory factory) {
  EnsureFrameworkClasses();
  auto& r = TheRegistry();
  const std::string key = Lower(name);
  // Both checks come before anything is stored, so a rejected registration leaves the registry
  // unchanged. Names that differ in case alone, such as TForm1 and tform1, count as the same.
  if (r.byName.count(key)) throw Exception("Class " + name + " is registered twice");
  const TClassInfo* parent = nullptr;
  if (!parentName.empty()) {
    auto it = r.byName.find(Lower(parentName));
    if (it == r.byName.end()) throw Exception("Class " + name + ": ancestor " + parentName + " is not registered");
    parent = it->second.get();
  }
  auto info = std::make_unique<TClassInfo>(name, parent, type, std::move(factory));
  TClassInfo& ref = *info;
  r.byName.emplace(key, std::move(info));
  // emplace keeps an existing entry, so a type registered under a second name is still found by
  // type as the first.
  r.byType.emplace(type, &ref);
  return ref;
}

namespace vorn::props {

std::int64_t ToInteger(const TPropertyValue& v, const std::map<std::string, std::int64_t, std::less<>>* idents) {
  if (v.kind == TPropertyValue::Kind::Integer) return v.Integer;
  // Without a table an identifier falls through to the "integer was expected" error; with one, a
  // missing name is reported as an unknown constant.
  if (v.kind == TPropertyValue::Kind::Identifier && idents) {
    if (auto it = idents->find(v.Text); it != idents->end()) return it->second;
    Fail(v, "unknown constant " + v.Text);
  }
  Fail(v, "an integer was expected, not " + v.KindName());
}

bool ToBoolean(const TPropertyValue& v) {
  if (v.kind == TPropertyValue::Kind::Identifier) {
    // True and False are matched without regard to case, unlike constants and enumeration members.
    const std::string t = Lower(v.Text);
    if (t == "true") return true;
    if (t == "false") return false;
  }
  Fail(v, "True or False was expected, not " + v.KindName());
}

const std::string& ToString(const TPropertyValue& v) {
  if (v.kind != TPropertyValue::Kind::String) Fail(v, "a string was expected, not " + v.KindName());
  // The reference is to v's own text, so it must not outlive v.
  return v.Text;
}

namespace {
// Takes the name apart from v because a set's names are in Items, not Text; v serves for the
// error's position.
std::int64_t Member(const TPropertyValue& v, const std::string& name,
                    const std::vector<std::pair<std::string, std::int64_t>>& members) {
  for (const auto& [n, value] : members)
    if (n == name) return value;
  Fail(v, name + " is not a member of the property's type");
}
}  // namespace

std::int64_t ToEnumMember(const TPropertyValue& v, const std::vector<std::pair<std::string, std::int64_t>>& members) {
  if (v.kind != TPropertyValue::Kind::Identifier) Fail(v, "an identifier was expected, not " + v.KindName());
  return Member(v, v.Text, members);
}

std::uint32_t ToSetBits(const TPropertyValue& v, const std::vector<std::pair<std::string, std::int64_t>>& members) {
  if (v.kind != TPropertyValue::Kind::Set) Fail(v, "a set [...] was expected, not " + v.KindName());
  std::uint32_t bits = 0;
  // Members with values 0 and 2 give 1 | 4 = 5; a repeated member changes nothing and an empty set
  // gives 0. Values must lie in 0 to 31 to fit the mask.
  for (const std::string& item : v.Items) bits |= std::uint32_t{1} << Member(v, item, members);
  return bits;
}

std::any BindMethod(const TPropertyValue& v, TReader& reader) {
  if (v.kind != TPropertyValue::Kind::Identifier) Fail(v, "a method name was expected, not " + v.KindName());
  // The handler is sought in the root's class, not in that of the component whose event is set, so
  // a timer's event binds to a method of its form. An unregistered root class ends in the same
  // "not found" error.
  const TClassInfo* root = FindClassOf(reader.Root());
  const TMethodBinder* binder = root ? root->FindMethod(v.Text) : nullptr;
  if (!binder) Fail(v, "method " + v.Text + " not found in " + reader.Root().ClassName());
  // The parameter types are not checked here; the builder's Event setter does that with any_cast
  // and calls ThrowEventTypeMismatch when they differ.
  return (*binder)(reader.Root());
}

void ThrowEventTypeMismatch(const TPropertyValue& v, std::string_view property) {
  Fail(v, "method " + v.Text + " does not have the parameters of event " + std::string(property));
}

}  // namespace vorn::props
