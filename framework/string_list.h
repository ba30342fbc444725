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

class TStringList : public TObject {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  /// Raises EStringListError (an Exception) for an index out of range.
  const std::string& Strings(int Index) const;
  void SetStrings(int Index, const std::string& Value);
  const std::string& operator[](int Index) const { return Strings(Index); }
  int Add(const std::string& S);
  void Insert(int Index, const std::string& S);
  void Delete(int Index);
  void Clear() { FItems.clear(); }
  int IndexOf(const std::string& S) const;

  void LoadFromFile(const std::string& FileName);
  void LoadFromStream(TStream& Stream);
  void SetText(const std::string& Text);
  /// The lines joined, each followed by CR LF.
  std::string Text() const;

 private:
  std::vector<std::string> FItems;
};

/// @}
