/// \file
/// The framework's exception classes. Every error the framework raises derives from Exception
/// and carries a message for the user.
/// \ingroup framework
#pragma once

/// \addtogroup framework
/// @{

#include <stdexcept>
#include <string>

/// Base of the framework's and the library's exceptions; what() is the message (UTF-8).
class Exception : public std::runtime_error {
 public:
  /// Takes the message text.
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  /// The message, as what().
  std::string Message() const { return what(); }
};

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
