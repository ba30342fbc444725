/*
 * Appends numbered lines to a debug log that stays open and locked between calls, and passes each
 * one to a program-wide sink if one is installed. WriteLine drives the work: it checks that the
 * file still exists, calls Open when it does not or when the count is 0, writes the line, then
 * counts it. Open tries numbered names in the executable's folder, then in the user's state
 * folder. When no place can be opened or a write fails, GiveUp ends the file output, while
 * counting and the sink go on.
 */
#include "framework/log_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "framework/detail/cp932.h"

namespace {

// A second instance takes the next free number; past this many the folder counts as taken.
constexpr int kMaxInstances = 9;

// Built on the first call, so a log used during another file's static initialisation still finds
// it constructed.
TDebugLogSink& InstalledSink() {
  static TDebugLogSink sink;
  return sink;
}

// "vorn.debug" -> "vorn-2.debug": the number goes before the extension so the file still opens
// as a log.
std::string NumberedName(const std::string& name, int number) {
  if (number == 1) return name;
  const std::size_t slash = name.rfind('/');
  std::size_t dot = name.rfind('.');
  // A dot before the last slash belongs to a folder, so the number then goes at the end: "a.b/log"
  // with 2 gives "a.b/log-2".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = name.size();
  return name.substr(0, dot) + "-" + std::to_string(number) + name.substr(dot);
}

// Makes the folder and any missing parents, private to the user as state folders are. Returns
// "", or the folder that could not be made and why.
std::string MakeFolders(const std::string& folder) {
  // The search starts at 1 to skip the root slash. Only prefixes that end before a slash are made,
  // so the last folder needs the trailing slash StateDirectory gives it.
  for (std::size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1)) {
    const std::string part = folder.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return part + ": " + std::strerror(errno);
  }
  return "";
}

// The running executable's path; "" when /proc does not say.
std::string ExecutablePath() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  // readlink adds no terminating null, so the length has to come from n.
  return n <= 0 ? std::string() : std::string(buffer, static_cast<size_t>(n));
}

void Say(const std::string& text) { std::fprintf(stderr, "vorn: %s\n", text.c_str()); }

// One write may take only part of the bytes, so the loop goes on from done; a return of 0 counts
// as failure, or it could spin for ever.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

TDebugLogFile::TDebugLogFile(std::string fileName) : fileName_(std::move(fileName)) {}

TDebugLogFile::~TDebugLogFile() { Close(); }

// The descriptor in other becomes -1, so its destructor cannot close the file and drop the lock
// taken over here.
TDebugLogFile::TDebugLogFile(TDebugLogFile&& other) noexcept
    : FLogCounter(other.FLogCounter),
      fileName_(std::move(other.fileName_)),
      path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      givenUp_(other.givenUp_) {}

TDebugLogFile& TDebugLogFile::operator=(TDebugLogFile&& other) noexcept {
  if (this != &other) {
    Close();
    FLogCounter = other.FLogCounter;
    fileName_ = std::move(other.fileName_);
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
    givenUp_ = other.givenUp_;
  }
  return *this;
}

void TDebugLogFile::Close() {
  if (fd_ >= 0) ::close(fd_);  // also releases the lock
  fd_ = -1;
  path_.clear();
}

std::string TDebugLogFile::Path() const { return path_.empty() ? ExecutableDirectory() + fileName_ : path_; }

bool TDebugLogFile::Open(bool empty) {
  Close();
  std::vector<std::string> folders{ExecutableDirectory()};
  if (std::string state = StateDirectory(); !state.empty()) folders.push_back(std::move(state));
  std::string why;  // what each place said, for the line on standard error
  const auto note = [&](const std::string& text) { why += (why.empty() ? "" : "; ") + text; };
  for (std::size_t i = 0; i < folders.size(); ++i) {
    if (const std::string failed = i > 0 ? MakeFolders(folders[i]) : ""; !failed.empty()) {
      note(failed);
      continue;
    }
    for (int number = 1; number <= kMaxInstances; ++number) {
      const std::string path = folders[i] + NumberedName(fileName_, number);
      // O_TRUNC is left out because the file may belong to another instance until the lock is
      // tried. O_CLOEXEC keeps a program started by exec from inheriting the descriptor, and the
      // lock with it.
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
      if (fd < 0) {
        note(path + ": " + std::strerror(errno));
        break;  // this folder cannot be written
      }
      // A lock another instance holds sends this one to the next name; a file system without
      // locks still gets its log.
      if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        note(path + ": in use by another instance");
        continue;
      }
      if (empty && ftruncate(fd, 0) != 0) {
        note(path + ": " + std::strerror(errno));
        ::close(fd);
        break;
      }
      fd_ = fd;
      path_ = path;
      // Said only when a run starts its file somewhere other than the first choice; reopening
      // after a deletion is silent.
      if (empty && path != folders[0] + fileName_)
        Say("the debug log " + fileName_ + " is written to " + path + (why.empty() ? "" : " (" + why + ")"));
      return true;
    }
  }
  GiveUp("cannot write the debug log " + fileName_ + " (" + why + ")");
  return false;
}

// The text passed in must not be path_ itself, since Close clears that before the text is printed.
void TDebugLogFile::GiveUp(const std::string& why) {
  Close();
  if (!givenUp_) Say(why + "; the program goes on without it");
  givenUp_ = true;
}

bool TDebugLogFile::WriteLine(std::string_view msg) {
  // A count of 0 forces Open even with a file already open, which is how resetting FLogCounter
  // empties the log.
  bool open = fd_ >= 0 && FLogCounter != 0;
  if (open) {
    struct stat st {};
    // Deleted during the run: made again, the numbering going on.
    if (fstat(fd_, &st) != 0 || st.st_nlink == 0) open = false;
  }
  const bool written = !givenUp_ && (open || Open(FLogCounter == 0)) && [&] {
    char prefix[32];
    // The number is the count after this line: with FLogCounter at 0 the prefix is "debug#00001
    // ... ".
    const int n = std::snprintf(prefix, sizeof prefix, "debug#%.5d ... ", static_cast<int>(FLogCounter + 1));
    std::string line(prefix, static_cast<size_t>(n));
    line += vorn::detail::Utf8ToCp932(msg);
    line += "\r\n";
    if (WriteAll(fd_, line)) return true;
    GiveUp("cannot write the debug log " + path_ + ": " + std::strerror(errno));
    return false;
  }();
  // Counted even when the file did not take the line, so the sink's numbers have no gaps.
  ++FLogCounter;
  if (const TDebugLogSink& sink = InstalledSink()) sink(fileName_, FLogCounter, msg);
  return written;
}

TDebugLogSink SetDebugLogSink(TDebugLogSink Sink) { return std::exchange(InstalledSink(), std::move(Sink)); }

std::string ExecutableDirectory() {
  const std::string path = ExecutablePath();
  return path.empty() ? "./" : path.substr(0, path.rfind('/') + 1);
}

std::string StateDirectory() {
  const char* xdg = std::getenv("XDG_STATE_HOME");
  std::string base;
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    base = std::string(home) + "/.local/state";
  } else {
    return "";
  }
  if (base.back() != '/') base += '/';
  const std::string exe = ExecutablePath();
  return base + (exe.empty() ? std::string("vorn") : exe.substr(exe.rfind('/') + 1)) + "/";
}

std::string WithErrorCode(std::string_view msg, std::int32_t code) {
  char suffix[32];
  // The cast makes negative codes print as their 32 bits: -1 gives "(Error Code(FFFFFFFF))", 22
  // characters, which fits the buffer.
  const int n = std::snprintf(suffix, sizeof suffix, "(Error Code(%X))", static_cast<unsigned>(static_cast<std::uint32_t>(code)));
  std::string text(msg);
  text.append(suffix, static_cast<size_t>(n));
  return text;
}
