// Where saves and logs live: --data-dir, else the XDG data home, else ~/.local/share.
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/PrivateFiles.h"
#include "engine/platform/Platform.h"

namespace rb {
namespace {

constexpr const char* kFolderName = "rambash";

struct DataDirState {
  std::filesystem::path path;
  bool resolved = false;
  bool usable = false;
};

DataDirState& state() {
  static DataDirState s;
  return s;
}

// $HOME, else the account's home from the password database.
std::string homeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* result = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir) {
    return result->pw_dir;
  }
  return {};
}

std::filesystem::path resolveFromEnvironment(std::string_view fromCommandLine) {
  const std::string home = homeDirectory();
  return Platform::ResolveDataDirectory(fromCommandLine, std::getenv("XDG_DATA_HOME"), home.c_str());
}

// Creating a file is the only test that holds for root and read-only mounts alike.
std::error_code probeWritable(const std::filesystem::path& dir) {
  const auto probe = dir / Concat(".write-test-", getpid());
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return {errno, std::generic_category()};
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

}  // namespace

std::filesystem::path Platform::ResolveDataDirectory(std::string_view fromCommandLine,
                                                     const char* xdgDataHome, const char* home) {
  if (!fromCommandLine.empty()) {
    std::error_code ec;
    auto p = std::filesystem::absolute(std::filesystem::path(fromCommandLine), ec);
    return ec ? std::filesystem::path(fromCommandLine) : p;
  }
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/')
    return std::filesystem::path(xdgDataHome) / kFolderName;
  if (home != nullptr && home[0] != '\0')
    return std::filesystem::path(home) / ".local" / "share" / kFolderName;
  return {};
}

bool Platform::InitDataDirectory(std::string_view fromCommandLine) {
  auto& s = state();
  s.path = resolveFromEnvironment(fromCommandLine);
  s.resolved = true;
  s.usable = false;
  if (s.path.empty()) {
    Log::Error("Cannot find a data directory: no --data-dir, XDG_DATA_HOME or home directory");
    return false;
  }
  // The saves and the log are the player's own: the folder is created for the user alone.
  std::error_code ec = CreatePrivateDirectories(s.path);
  if (!ec) ec = probeWritable(s.path);
  if (ec) {
    Log::Error("Cannot use the data directory ", s.path.string(), ": ", ec.message());
    return false;
  }
  s.usable = true;
  return true;
}

const std::filesystem::path& Platform::DataDirectory() {
  auto& s = state();
  if (!s.resolved) {
    // Asked before the app set it up: the default location, without creating it.
    s.path = resolveFromEnvironment({});
    s.resolved = true;
  }
  return s.path;
}

bool Platform::DataDirectoryUsable() { return state().usable; }

std::string Platform::PersistentDataPath() { return DataDirectory().string(); }

}  // namespace rb
