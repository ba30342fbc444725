/*
 * Turns a textual component description into live components in two passes. Parser first reads the
 * whole text into a tree of ObjectNode, checking syntax only. Streamer then walks that tree, looks
 * up classes, properties and fields in the class registry, creates the components and applies
 * their values. Because parsing finishes before streaming starts, a syntax error leaves the root
 * component untouched. Errors carry the source name, and usually the line, so that a description
 * can be corrected by its author.
 */
#include "framework/detail/form_reader.h"

#include <cctype>
#include <charconv>
#include <memory>
#include <vector>

#include "framework/class_registry.h"

namespace {

// One object block as parsed, not yet checked against any class. Line is where the block opens;
// properties keep the order of the text, since they are applied in that order.
struct ObjectNode {
  std::string Name;
  std::string ClassName;
  int Line = 0;
  std::vector<std::pair<std::string, TPropertyValue>> Properties;
  std::vector<std::unique_ptr<ObjectNode>> Children;
};

// The cast matters: the cctype functions are undefined for negative values, which a UTF-8 byte
// such as 0xE3 becomes where char is signed.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Reads one line at a time; every error names the source and the line.
class Parser {
 public:
  Parser(std::string_view text, const std::string& source) : text_(text), source_(source) {}

  std::unique_ptr<ObjectNode> ParseRoot() {
    if (!NextLine()) throw EParserError(source_ + "(1): the description is empty");
    auto root = ParseObject();
    // Only blank lines and comments may follow the root's end; a second root object is an error.
    if (NextLine()) Fail("text after the end of the root object");
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw EParserError(source_ + "(" + std::to_string(lineNo_) + "): " + what);
  }

  // Advances to the next line that is neither blank nor a comment; false at the end.
  bool NextLine() {
    // pos_ ends up one past the text size once the input is used up, so further calls keep
    // returning false. lineNo_ then stays at the last line read, which is the line an error about
    // a missing end reports.
    while (pos_ <= text_.size()) {
      if (pos_ == text_.size()) {
        pos_++;
        return false;
      }
      std::size_t end = text_.find('\n', pos_);
      if (end == std::string_view::npos) end = text_.size();
      line_ = text_.substr(pos_, end - pos_);
      // Accepts CRLF text: the carriage return would otherwise count as unexpected text at the end
      // of the line.
      if (!line_.empty() && line_.back() == '\r') line_.remove_suffix(1);
      pos_ = end + 1;
      lineNo_++;
      col_ = 0;
      SkipBlanks();
      // A comment must have the line to itself; after a value, // is rejected by ExpectEndOfLine.
      if (col_ < line_.size() && !line_.substr(col_).starts_with("//")) return true;
    }
    return false;
  }

  void SkipBlanks() {
    while (col_ < line_.size() && (line_[col_] == ' ' || line_[col_] == '\t')) col_++;
  }
  bool AtEnd() const { return col_ >= line_.size(); }
  void ExpectEndOfLine() {
    SkipBlanks();
    if (!AtEnd()) Fail("unexpected text '" + std::string(line_.substr(col_)) + "'");
  }

  std::string Identifier(const char* what) {
    SkipBlanks();
    if (AtEnd() || !IsIdentStart(line_[col_])) Fail(std::string(what) + " expected");
    std::size_t start = col_;
    while (col_ < line_.size() && IsIdentChar(line_[col_])) col_++;
    return std::string(line_.substr(start, col_ - start));
  }

  void Expect(char c) {
    SkipBlanks();
    if (AtEnd() || line_[col_] != c) Fail(std::string("'") + c + "' expected");
    col_++;
  }

  // Expects the current line to be the object line, already fetched by NextLine, and returns with
  // the matching end line consumed. Nested blocks recurse, so each end closes the innermost open
  // object.
  std::unique_ptr<ObjectNode> ParseObject() {
    auto node = std::make_unique<ObjectNode>();
    node->Line = lineNo_;
    if (Identifier("'object'") != "object") Fail("'object' expected");
    node->Name = Identifier("component name");
    Expect(':');
    node->ClassName = Identifier("class name");
    ExpectEndOfLine();
    for (;;) {
      if (!NextLine()) Fail("'end' expected before the end of the description");
      std::size_t save = col_;
      std::string word = Identifier("property name, 'object' or 'end'");
      if (word == "end") {
        ExpectEndOfLine();
        return node;
      }
      if (word == "object") {
        // Steps back to the word object, because the recursive call reads that keyword itself.
        col_ = save;
        node->Children.push_back(ParseObject());
        continue;
      }
      if (!node->Children.empty()) Fail("property " + word + " after a component; properties come first");
      // Joins a dotted name into one key: Font.Name is stored and later looked up as the single
      // property "Font.Name".
      while (col_ < line_.size() && line_[col_] == '.') {
        col_++;
        word += "." + Identifier("property name");
      }
      Expect('=');
      TPropertyValue value = Value();
      ExpectEndOfLine();
      node->Properties.emplace_back(std::move(word), std::move(value));
    }
  }

  // The first character alone selects the kind: a quote, a bracket, a letter or underscore, and
  // otherwise a number. What an identifier or set member means is left to the property's setter.
  TPropertyValue Value() {
    SkipBlanks();
    TPropertyValue v;
    v.Line = lineNo_;
    v.Source = source_;
    if (AtEnd()) Fail("a value expected");
    char c = line_[col_];
    if (c == '\'') {
      v.kind = TPropertyValue::Kind::String;
      v.Text = String();
    } else if (c == '[') {
      v.kind = TPropertyValue::Kind::Set;
      col_++;
      SkipBlanks();
      if (!AtEnd() && line_[col_] == ']') {
        col_++;
        return v;
      }
      for (;;) {
        v.Items.push_back(Identifier("set member"));
        SkipBlanks();
        if (AtEnd()) Fail("']' expected");
        if (line_[col_] == ']') {
          col_++;
          return v;
        }
        // After a comma another member is required, so [a, b] is accepted and [a,] fails.
        Expect(',');
      }
    } else if (IsIdentStart(c)) {
      v.kind = TPropertyValue::Kind::Identifier;
      v.Text = Identifier("identifier");
    } else {
      v.kind = TPropertyValue::Kind::Integer;
      v.Integer = Integer();
    }
    return v;
  }

  // 'text', with '' standing for one quote.
  std::string String() {
    std::string out;
    col_++;
    for (;;) {
      if (AtEnd()) Fail("unterminated string");
      char c = line_[col_++];
      if (c != '\'') {
        out += c;
        continue;
      }
      // Two quotes in a row are one literal quote and a single one ends the string: 'it''s' gives
      // it's. A string cannot run on to the next line.
      if (col_ < line_.size() && line_[col_] == '\'') {
        out += '\'';
        col_++;
        continue;
      }
      return out;
    }
  }

  // Reads an optional sign, an optional $ for hexadecimal, then digits: -$10 gives -16. The caller
  // guarantees at least one character is left.
  std::int64_t Integer() {
    bool negative = false;
    if (line_[col_] == '-' || line_[col_] == '+') negative = line_[col_++] == '-';
    int base = 10;
    if (col_ < line_.size() && line_[col_] == '$') {
      base = 16;
      col_++;
    }
    std::size_t start = col_;
    while (col_ < line_.size() && std::isxdigit(static_cast<unsigned char>(line_[col_]))) col_++;
    std::int64_t value = 0;
    auto digits = line_.substr(start, col_ - start);
    // Hex digits are collected in either base, so decimal 1F stops at F and fails instead of being
    // read as 1. A value too large for 64 bits fails through ec.
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size())
      Fail("a value expected (integer, 'string', identifier or [set])");
    return negative ? -value : value;
  }

  std::string_view text_;
  const std::string& source_;
  std::size_t pos_ = 0;
  // A view into text_, so the text must outlive the parser.
  std::string_view line_;
  std::size_t col_ = 0;
  int lineNo_ = 0;
};

std::string At(const std::string& source, int line) { return source + "(" + std::to_string(line) + "): "; }

class Streamer {
 public:
  Streamer(TComponent& root, const TClassInfo& rootInfo, const std::string& source)
      : root_(root), rootInfo_(rootInfo), source_(source), reader_(root) {}

  void ReadRoot(const ObjectNode& node) {
    if (node.ClassName != rootInfo_.ClassName())
      throw EReadError(At(source_, node.Line) + "the description is of class " + node.ClassName + ", not of " +
                       rootInfo_.ClassName());
    root_.SetComponentStateFlag(csLoading, true);
    // Root first, then components in the order they are created; Loaded is called in this order.
    loaded_.push_back(&root_);
    root_.SetName(node.Name);
    Apply(root_, rootInfo_, node);
    for (const auto& child : node.Children) ReadComponent(*child);
    // Runs only after the whole tree is read, so a Loaded method finds every component created and
    // its properties set. Components later in the list still have csLoading set at that point.
    for (TComponent* c : loaded_) {
      c->SetComponentStateFlag(csLoading, false);
      c->Loaded();
    }
  }

 private:
  void ReadComponent(const ObjectNode& node) {
    const TClassInfo* info = FindClass(node.ClassName);
    if (!info) throw EClassNotFound(At(source_, node.Line) + "class " + node.ClassName + " not found");
    if (!info->CanCreate())
      throw EReadError(At(source_, node.Line) + "class " + node.ClassName + " cannot be created");
    // Nested components are also owned by the root, so a name must be unique in the whole
    // description, not just among siblings.
    if (root_.FindComponent(node.Name))
      throw EReadError(At(source_, node.Line) + "a component named " + node.Name + " already exists");
    TComponent* component = info->Create(&root_);
    component->SetName(node.Name);
    component->SetComponentStateFlag(csLoading, true);
    loaded_.push_back(component);
    // A class that publishes fields refers to its components through them: one left out of the
    // registration would stay a null pointer, to fail far from here at its first use.
    const TFieldSetter* field = rootInfo_.FindField(node.Name);
    if (!field && rootInfo_.HasFields())
      throw EReadError(At(source_, node.Line) + "component " + node.Name + " (" + node.ClassName + ") has no field in " +
                       rootInfo_.ClassName() + "'s registration; add .Field(\"" + node.Name + "\", &" +
                       rootInfo_.ClassName() + "::" + node.Name + ")");
    // The setter returns false when the component's type does not fit the field. The field is
    // filled before the component's properties are applied and its children read.
    if (field && !(*field)(root_, component))
      throw EReadError(At(source_, node.Line) + "field " + node.Name + " of " + rootInfo_.ClassName() +
                       " cannot hold a " + node.ClassName);
    Apply(*component, *info, node);
    for (const auto& child : node.Children) ReadComponent(*child);
  }

  void Apply(TComponent& instance, const TClassInfo& info, const ObjectNode& node) {
    for (const auto& [name, value] : node.Properties) {
      const TPropertySetter* setter = info.FindProperty(name);
      if (!setter) throw EReadError(value.Where() + info.ClassName() + " has no property " + name);
      try {
        (*setter)(instance, value, reader_);
      } catch (const EFilerError&) {
        // Filer errors pass unchanged; other exceptions are wrapped below to add the position and
        // the component and property names.
        throw;
      } catch (const std::exception& e) {
        throw EReadError(value.Where() + "error reading " + node.Name + "." + name + ": " + e.what());
      }
    }
  }

  TComponent& root_;
  const TClassInfo& rootInfo_;
  const std::string& source_;
  TReader reader_;
  std::vector<TComponent*> loaded_;
};

}  // namespace

namespace vorn::detail {

void ReadRootComponent(TComponent& root, std::string_view text, const std::string& sourceName) {
  auto node = Parser(text, sourceName).ParseRoot();
  const TClassInfo* info = FindClassOf(root);
  if (!info) throw EReadError(sourceName + ": class " + root.ClassName() + " is not registered");
  Streamer(root, *info, sourceName).ReadRoot(*node);
}

// Returns false, leaving the root as it is, when its class is unregistered or has no description;
// a faulty description throws instead.
bool ReadRegisteredDescription(TComponent& root) {
  const TClassInfo* info = FindClassOf(root);
  if (!info || info->Description().empty()) return false;
  ReadRootComponent(root, info->Description(), info->DescriptionName());
  return true;
}

}  // namespace vorn::detail
