// Form descriptions: the text format a form is stored in and the reader that streams it.
//
//   object Form1: TForm1
//     Caption = 'GAME TEST'          <- string: single quotes, '' for a quote, UTF-8 text
//     ClientWidth = 640              <- integer (decimal, optional sign, or $hex)
//     BorderStyle = bsSingle         <- identifier (enumeration member, True/False, constant,
//     BorderIcons = [biSystemMenu, biMinimize]   or a method name for an event); set in [ ]
//     Font.Height = -12              <- dotted names reach sub-objects
//     OnCreate = FormCreate
//     object Timer1: TTimer          <- components, created in stored order, owned by the form
//       Interval = 1
//     end
//   end
//
// Blank lines and lines whose first non-blank characters are // are ignored. One property per
// line. Reading a root (ReadRootComponent): csLoading is set on the root; its own properties
// are set in order; then each component is created (class from the registry, owner = root),
// named, marked csLoading, stored into the root's published field of that name if there is
// one, and its properties set through their setters as they are read. When everything is
// read, each component's csLoading is cleared and its Loaded runs, the root first and then
// the components in creation order. Errors (all naming "source(line): ...") are EParserError
// for malformed text, EClassNotFound for an unknown class, EReadError for an unknown
// property, field type or method and for a value that does not fit its property. The root
// class in the text must be the root's registered class.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/component.h"
#include "framework/exceptions.h"

namespace vorn::detail {

// Streams text (named sourceName in messages) into root. Components created before an error
// stay owned by root (they are freed with it); Loaded does not run after an error.
void ReadRootComponent(TComponent& root, std::string_view text, const std::string& sourceName);

// Streams the description registered for root's class (class_registry.h); false when the
// class has none.
bool ReadRegisteredDescription(TComponent& root);

}  // namespace vorn::detail

// Context of one read: the root whose published methods events bind to.
class TReader {
 public:
  explicit TReader(TComponent& root) : FRoot(root) {}
  TComponent& Root() const { return FRoot; }

 private:
  TComponent& FRoot;
};
