/*
 * Fans each line out to stderr, the log file, the drainable buffer and the history, deciding for
 * each destination separately, from one shared state behind one mutex. Write rotates the file
 * before a line that would overfill it. The file helpers take no lock themselves, so their callers
 * must hold the mutex, and nothing may log while holding it.
 */
#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <deque>
#include <mutex>

#include "engine/core/PrivateFiles.h"

namespace rb {
namespace {

// Counts lines, not bytes, and applies to each queue separately.
constexpr size_t kMaxBuffered = 20000;

struct LogState {
  std::mutex mutex;
  LogLevel consoleLevel = LogLevel::Info;
  bool console = true;
  bool buffer = true;
  bool keepHistory = true;
  std::filesystem::path filePath;
  int fd = -1;
  std::uintmax_t fileBytes = 0;
  // Stays set until SetFile chooses a file again, so a failing rename is tried once and not at
  // each line.
  bool rotationFailed = false;
  std::deque<LogLine> buffered;
  std::deque<LogLine> history;
};

// Built on first use, so logging works even from the constructors of other static objects.
LogState& state() {
  static LogState s;
  return s;
}

void pushBounded(std::deque<LogLine>& q, const LogLine& line) {
  if (q.size() >= kMaxBuffered) q.pop_front();
  q.push_back(line);
}

void closeFile(LogState& s) {
  if (s.fd >= 0) ::close(s.fd);
  s.fd = -1;
}

// Opens the file for appending; an empty reason on success. Called with the mutex held.
std::string openFile(LogState& s) {
  std::error_code ec;
  s.fd = OpenPrivateFile(s.filePath, O_WRONLY | O_APPEND | O_CREAT, ec);
  if (s.fd < 0) {
    const std::string kind = SpecialFileKind(s.filePath);
    return kind.empty() ? ec.message() : "it is " + kind;
  }
  // Appending may continue an older file, so the count starts from its present size.
  struct stat st {};
  s.fileBytes = ::fstat(s.fd, &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
  return {};
}

// The current file becomes "<name>.1" and a fresh one is begun. When the rename fails the file goes
// on growing rather than losing lines, and rotation is not tried again.
std::string rotate(LogState& s) {
  // Closed first, since openFile overwrites fd: the old descriptor would leak and still point at
  // the renamed file.
  closeFile(s);
  auto old = s.filePath;
  old += ".1";
  std::error_code ec;
  std::filesystem::rename(s.filePath, old, ec);
  if (ec) s.rotationFailed = true;
  // After a failed rename this reopens the same file at its full size.
  return openFile(s);
}

void writeAll(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a full disk: the console and the buffer still have the line
    p += n;
    left -= static_cast<size_t>(n);
  }
}

}  // namespace

void Log::Write(LogLevel level, std::string text) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  LogLine line{level, std::move(text)};
  if (s.console && level >= s.consoleLevel) {
    std::fprintf(stderr, "%s%s\n", level == LogLevel::Error ? "ERROR: " : "", line.text.c_str());
  }
  if (s.fd >= 0) {
    std::string bytes = (level == LogLevel::Error ? "ERROR: " : "") + line.text + '\n';
    // An empty file is not rotated, so a line longer than the limit still gets written. With
    // 1048500 bytes on file, a 100-byte line would reach 1048600, above the limit of 1048576, so
    // it goes to the fresh file.
    if (s.fileBytes > 0 && s.fileBytes + bytes.size() > Log::kRotateBytes && !s.rotationFailed) rotate(s);
    // Checked again because rotate can fail to reopen the file.
    if (s.fd >= 0) {
      writeAll(s.fd, bytes);
      s.fileBytes += bytes.size();
    }
  }
  if (s.buffer) pushBounded(s.buffered, line);
  if (s.keepHistory) pushBounded(s.history, line);
}

void Log::SetConsoleLevel(LogLevel minimum) {
  std::lock_guard lock(state().mutex);
  state().consoleLevel = minimum;
}

void Log::SetConsoleEnabled(bool enabled) {
  std::lock_guard lock(state().mutex);
  state().console = enabled;
}

void Log::SetFile(const std::filesystem::path& file) {
  std::string problem;
  {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    closeFile(s);
    s.filePath = file;
    s.rotationFailed = false;
    problem = openFile(s);
    if (problem.empty() && s.fileBytes >= kRotateBytes) problem = rotate(s);
  }
  // Outside the lock: Error comes back through Write, which locks the same non-recursive mutex.
  if (!problem.empty()) Error("Cannot write the log file ", file.string(), ": ", problem);
}

void Log::CloseFile() {
  std::lock_guard lock(state().mutex);
  closeFile(state());
}

std::vector<LogLine> Log::TakeBuffered() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  std::vector<LogLine> out(s.buffered.begin(), s.buffered.end());
  s.buffered.clear();
  return out;
}

void Log::SetBufferEnabled(bool enabled) {
  std::lock_guard lock(state().mutex);
  state().buffer = enabled;
  if (!enabled) state().buffered.clear();
}

std::vector<LogLine> Log::History() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return {s.history.begin(), s.history.end()};
}

void Log::SetHistoryEnabled(bool enabled) {
  std::lock_guard lock(state().mutex);
  state().keepHistory = enabled;
  if (!enabled) state().history.clear();
}

void Log::ClearHistory() {
  std::lock_guard lock(state().mutex);
  state().history.clear();
}

bool Log::Contains(const std::string& fragment) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  // Searches the history alone, so nothing is found while it is off.
  for (const auto& l : s.history)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace rb
