/*
 * Appends numbered lines to a log file, reopening it for each line, then hands the line to one
 * sink shared by the process. The counter in each log object picks both the line's number and the
 * open mode. Failures are thrown with the path and the errno text.
 */
#include "framework/log_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "framework/cp932.h"
#include "framework/exceptions.h"

namespace {

[[noreturn]] void RaiseIo(const std::string& what, const std::string& path, int err) {
  throw EInOutError(what + " \"" + path + "\": " + std::strerror(err), err);
}

// A function-local static is built on first use, so a sink can be installed even during static
// initialisation.
TDebugLogSink& InstalledSink() {
  static TDebugLogSink sink;
  return sink;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

TDebugLogFile::TDebugLogFile(std::string fileName) : fileName_(std::move(fileName)) {}

std::string TDebugLogFile::Path() const { return ExecutableDirectory() + fileName_; }

void TDebugLogFile::WriteLine(std::string_view msg) {
  const std::string path = Path();
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), FLogCounter == 0 ? "wb" : "r+b"));
  if (!file) RaiseIo(FLogCounter == 0 ? "Cannot create" : "Cannot open", path, errno);
  // Counted only after a successful open, so a failed first open is tried again in the mode that
  // creates the file.
  ++FLogCounter;

  char prefix[32];
  const int n = std::snprintf(prefix, sizeof prefix, "debug#%.5d ... ", static_cast<int>(FLogCounter));
  std::string line(prefix, static_cast<size_t>(n));
  line += Utf8ToCp932(msg);
  line += "\r\n";

  std::FILE* f = file.get();
  if (std::fseek(f, 0, SEEK_END) != 0 || std::fwrite(line.data(), 1, line.size(), f) != line.size())
    RaiseIo("Cannot write", path, errno);
  // Buffered bytes may reach the file only here, so the result is checked; release() keeps the
  // deleter from closing twice.
  if (std::fclose(file.release()) != 0) RaiseIo("Cannot close", path, errno);
  if (const TDebugLogSink& sink = InstalledSink()) sink(fileName_, FLogCounter, msg);
}

TDebugLogSink SetDebugLogSink(TDebugLogSink Sink) { return std::exchange(InstalledSink(), std::move(Sink)); }

std::string ExecutableDirectory() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "./";
  // readlink adds no terminator, so n sets the length.
  std::string path(buffer, static_cast<size_t>(n));
  return path.substr(0, path.rfind('/') + 1);
}

std::string WithErrorCode(std::string_view msg, std::int32_t code) {
  char suffix[32];
  const int n = std::snprintf(suffix, sizeof suffix, "(Error Code(%X))", static_cast<unsigned>(static_cast<std::uint32_t>(code)));
  std::string text(msg);
  text.append(suffix, static_cast<size_t>(n));
  return text;
}
