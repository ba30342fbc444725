/// \file
/// TStringList: a list of strings, enough for text files. LoadFromFile splits at LF, CR LF or
/// CR and takes the bytes as they are (no code-page conversion); a last line without a line
/// end counts, an empty file has no lines. A file that cannot be opened raises EFOpenError.
/// \ingroup framework
#pragma once

/// \addtogroup framework
/// @{

#include <string>
#include <vector>

#include "framework/object.h"

class TStream;

/// A list of strings.
class TStringList : public TObject {
 public:
  /// Number of strings.
  int Count() const { return static_cast<int>(FItems.size()); }
  /// Raises EStringListError (an Exception) for an index out of range.
  const std::string& Strings(int Index) const;
  /// Replaces the string at Index; EStringListError out of range.
  void SetStrings(int Index, const std::string& Value);
  /// Strings(Index).
  const std::string& operator[](int Index) const { return Strings(Index); }
  /// Appends S; returns its index.
  int Add(const std::string& S);
  /// Inserts S before Index (Count() appends); EStringListError out of range.
  void Insert(int Index, const std::string& S);
  /// Removes the string at Index; EStringListError out of range.
  void Delete(int Index);
  /// Removes every string.
  void Clear() { FItems.clear(); }
  /// Index of the first string equal to S (case-sensitive), or -1.
  int IndexOf(const std::string& S) const;

  /// Replaces the list with the file's lines.
  void LoadFromFile(const std::string& FileName);
  /// Replaces the list with the lines from Stream's position to its end.
  void LoadFromStream(TStream& Stream);
  /// Replaces the list with the lines of Text (split as LoadFromFile does).
  void SetText(const std::string& Text);
  /// The lines joined, each followed by CR LF.
  std::string Text() const;

 private:
  std::vector<std::string> FItems;
};

/// @}
