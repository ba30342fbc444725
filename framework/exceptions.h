/// \file
/// The framework's exception classes. Every error the framework raises derives from Exception
/// and carries a message for the user.
/// \ingroup framework
#pragma once

/// \addtogroup framework
/// @{

#include <stdexcept>
#include <string>
#include <utility>

/// Base of the framework's and the library's exceptions; what() is the message (UTF-8).
///
/// A message in Japanese (the library's fixed texts, which the debug logs and existing callers
/// compare) comes with an English text beside it: what() and Message() stay the message a
/// caller has always seen, English() is the text for a terminal, a crash report or
/// VornGetError. A message that is English already is its own English text.
class Exception : public std::runtime_error {
 public:
  /// Takes the message text, which is its own English text.
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  /// Takes the message and its English text.
  Exception(const std::string& message, std::string english)
      : std::runtime_error(message), english_(std::move(english)) {}
  /// The message, as what().
  std::string Message() const { return what(); }
  /// The English text: the one given beside the message, otherwise the message itself.
  std::string English() const { return english_.empty() ? Message() : english_; }

 private:
  std::string english_;
};

/// The English text of any exception: Exception::English(), or what() for one of another kind.
inline std::string EnglishMessage(const std::exception& E) {
  const auto* own = dynamic_cast<const Exception*>(&E);
  return own ? own->English() : E.what();
}

/// Input/output failure of a text file (log files among them).
class EInOutError : public Exception {
 public:
  /// Takes the message and the system's error number.
  EInOutError(const std::string& message, int errorCode) : Exception(message), ErrorCode(errorCode) {}
  int ErrorCode;  ///< The system's error number (errno).
};

/// A stream operation failed (a seek before the start, a short write, ...).
class EStreamError : public Exception {
 public:
  /// Takes the message text.
  using Exception::Exception;
};

/// A file stream could not be opened; the message names the file.
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

/// Errors of reading or writing components (form descriptions).
class EFilerError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

/// A stream read returned fewer bytes than asked for; also an unknown property, method or
/// field in a form description, or a value that does not fit its property.
class EReadError : public EFilerError {
 public:
  using EFilerError::EFilerError;
};

/// A form description names a class that is not registered.
class EClassNotFound : public EFilerError {
 public:
  using EFilerError::EFilerError;
};

/// Malformed form description text.
class EParserError : public Exception {
 public:
  /// Takes the message text.
  using Exception::Exception;
};

/// An index out of range in a string list.
class EStringListError : public Exception {
 public:
  /// Takes the message text.
  using Exception::Exception;
};

/// @}
