// The log: Log::Info and Log::Error take any mix of strings and numbers and write one line.
// Lines go to stderr, to the log file in the data directory (once set) and to a buffer that the
// automation protocol drains with its `log` command. Safe to call from any thread.
//
// The log file is for the user alone (0600) and never grows beyond kRotateBytes: when a line would
// take it past that, at start-up or while running, it becomes "<name>.1" (replacing the one before)
// and a fresh file is begun, so a long-lived install keeps at most two logs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Str.h"

namespace rb {

enum class LogLevel { Info = 0, Error = 1 };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  template <class... A>
  static void Info(const A&... parts) {
    Write(LogLevel::Info, Concat(parts...));
  }
  template <class... A>
  static void Error(const A&... parts) {
    Write(LogLevel::Error, Concat(parts...));
  }

  static void Write(LogLevel level, std::string text);

  // Lines below this level are not written to stderr (the file and buffer keep everything).
  static void SetConsoleLevel(LogLevel minimum);
  static void SetConsoleEnabled(bool enabled);
  static constexpr std::uintmax_t kRotateBytes = 1 << 20;

  // Appends to this file from now on; an unwritable path (or one that is not a regular file) is
  // reported once and ignored.
  static void SetFile(const std::filesystem::path& file);
  static void CloseFile();

  // The automation buffer: lines since the last call. Bounded so that a long run cannot grow it.
  static std::vector<LogLine> TakeBuffered();
  static void SetBufferEnabled(bool enabled);

  // Every line written so far in this process, for tests (bounded like the buffer). A run of the
  // game turns it off: nothing reads it there, and filling it would look like a leak for the first
  // thousands of battles.
  static std::vector<LogLine> History();
  static void SetHistoryEnabled(bool enabled);
  static void ClearHistory();
  static bool Contains(const std::string& fragment);
};

}  // namespace rb
