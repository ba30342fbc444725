/*
 * Keeps the strings in one vector and reaches them by checked index. Loading runs as a chain: the
 * file becomes a stream, the rest of the stream one string, and SetText cuts that into items. Text
 * goes the other way and writes CR LF whatever line ends the input had.
 */
#include "framework/string_list.h"

#include <algorithm>

#include "framework/exceptions.h"
#include "framework/streams.h"

namespace {
[[noreturn]] void OutOfRange(int index) {
  throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}
}  // namespace

const std::string& TStringList::Strings(int Index) const {
  if (Index < 0 || Index >= Count()) OutOfRange(Index);
  return FItems[static_cast<std::size_t>(Index)];
}

void TStringList::SetStrings(int Index, const std::string& Value) {
  if (Index < 0 || Index >= Count()) OutOfRange(Index);
  FItems[static_cast<std::size_t>(Index)] = Value;
}

int TStringList::Add(const std::string& S) {
  FItems.push_back(S);
  return Count() - 1;
}

void TStringList::Insert(int Index, const std::string& S) {
  if (Index < 0 || Index > Count()) OutOfRange(Index);
  FItems.insert(FItems.begin() + Index, S);
}

void TStringList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) OutOfRange(Index);
  FItems.erase(FItems.begin() + Index);
}

int TStringList::IndexOf(const std::string& S) const {
  auto it = std::find(FItems.begin(), FItems.end(), S);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TStringList::LoadFromFile(const std::string& FileName) {
  TFileStream file(FileName, fmOpenRead);
  LoadFromStream(file);
}

void TStringList::LoadFromStream(TStream& Stream) {
  std::string text(static_cast<std::size_t>(Stream.Size() - Stream.Position()), '\0');
  Stream.ReadBuffer(text.data(), static_cast<std::int64_t>(text.size()));
  // The list is replaced only after the whole read has succeeded, so an EReadError leaves the old
  // lines in place.
  SetText(text);
}

void TStringList::SetText(const std::string& Text) {
  FItems.clear();
  std::size_t start = 0;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] != '\n' && Text[i] != '\r') continue;
    FItems.push_back(Text.substr(start, i - start));
    // The LF of a CR LF pair is skipped so that it does not end a second, empty line: "a\r\n\nb"
    // gives "a", "" and "b".
    if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A final line end adds no empty item: for "a\n", start is 2, equal to the size.
  if (start < Text.size()) FItems.push_back(Text.substr(start));
}

std::string TStringList::Text() const {
  std::string out;
  for (const std::string& s : FItems) out += s + "\r\n";
  return out;
}
