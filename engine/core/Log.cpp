#include "engine/core/Log.h"

#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>

namespace rb {
namespace {

constexpr size_t kMaxBuffered = 20000;

struct LogState {
  std::mutex mutex;
  LogLevel consoleLevel = LogLevel::Info;
  bool console = true;
  bool buffer = true;
  std::ofstream file;
  std::deque<LogLine> buffered;
  std::deque<LogLine> history;
};

LogState& state() {
  static LogState s;
  return s;
}

void pushBounded(std::deque<LogLine>& q, const LogLine& line) {
  if (q.size() >= kMaxBuffered) q.pop_front();
  q.push_back(line);
}

}  // namespace

void Log::Write(LogLevel level, std::string text) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  LogLine line{level, std::move(text)};
  if (s.console && level >= s.consoleLevel) {
    std::fprintf(stderr, "%s%s\n", level == LogLevel::Error ? "ERROR: " : "", line.text.c_str());
  }
  if (s.file.is_open()) {
    s.file << (level == LogLevel::Error ? "ERROR: " : "") << line.text << '\n';
    s.file.flush();
  }
  if (s.buffer) pushBounded(s.buffered, line);
  pushBounded(s.history, line);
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
  bool failed = false;
  {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    s.file.open(file, std::ios::app);
    failed = !s.file.is_open();
  }
  if (failed) Error("Cannot write the log file ", file.string());
}

void Log::CloseFile() {
  std::lock_guard lock(state().mutex);
  if (state().file.is_open()) state().file.close();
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

void Log::ClearHistory() {
  std::lock_guard lock(state().mutex);
  state().history.clear();
}

bool Log::Contains(const std::string& fragment) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  for (const auto& l : s.history)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace rb
