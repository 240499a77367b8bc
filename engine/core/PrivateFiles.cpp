#include "engine/core/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace rb {

namespace {

const char* kindOf(mode_t mode) {
  if (S_ISREG(mode)) return "";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

}  // namespace

std::error_code CreatePrivateDirectories(const std::filesystem::path& dir) {
  if (dir.empty()) return {};
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) {
    return S_ISDIR(st.st_mode) ? std::error_code() : std::make_error_code(std::errc::not_a_directory);
  }
  if (errno != ENOENT) return {errno, std::generic_category()};
  const auto parent = dir.parent_path();
  if (!parent.empty() && parent != dir) {
    if (auto ec = CreatePrivateDirectories(parent)) return ec;
  }
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {errno, std::generic_category()};
  // The umask may have taken bits away; it can never have added any.
  return {};
}

int OpenPrivateFile(const std::filesystem::path& file, int flags, std::error_code& ec) {
  ec.clear();
  // O_NONBLOCK: opening a pipe for writing without a reader fails at once instead of waiting, and
  // opening one for reading returns at once; either way the type check below refuses it.
  int fd;
  do {
    fd = ::open(file.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    ec = {errno, std::generic_category()};
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    ec = std::make_error_code(std::errc::invalid_argument);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::string SpecialFileKind(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return {};
  return kindOf(st.st_mode);
}

}  // namespace rb
