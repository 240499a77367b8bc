// Shared pieces of the libFuzzer targets: a scratch folder of the process's own (removed at exit),
// a quiet log (the targets would otherwise spend their time printing), and a check that stops the
// run with a crash report when a promise of the code under test is broken.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace rb::fuzz {

// Aborts with a message: libFuzzer keeps the input as a crash.
#define RB_FUZZ_CHECK(cond)                                                               \
  do {                                                                                    \
    if (!(cond)) {                                                                        \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      std::abort();                                                                       \
    }                                                                                     \
  } while (0)

inline std::filesystem::path& scratchRoot() {
  static std::filesystem::path root;
  return root;
}

inline void removeScratch() {
  std::error_code ec;
  if (!scratchRoot().empty()) std::filesystem::remove_all(scratchRoot(), ec);
}

// A folder for this process only, emptied and removed when the process ends normally.
inline const std::filesystem::path& ScratchDir(const std::string& name) {
  auto& root = scratchRoot();
  if (root.empty()) {
    std::error_code ec;
    auto base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    root = base / ("rambash-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root, ec);
    std::filesystem::create_directories(root);
    std::atexit(removeScratch);
  }
  return root;
}

inline void QuietLog() {
  Log::SetConsoleEnabled(false);
  Log::SetBufferEnabled(false);
}

inline void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace rb::fuzz
