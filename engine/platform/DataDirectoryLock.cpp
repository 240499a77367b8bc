/*
 * Take opens the lock file, tries once for the exclusive lock and returns an object that carries
 * the outcome. The descriptor stays open only in the Held state, and closing it gives the lock up.
 * Moves therefore hand the descriptor over and leave -1 behind, so one object closes it.
 */
#include "engine/platform/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/PrivateFiles.h"

namespace rb {

namespace {

long readHolder(int fd) {
  // One byte stays unread, so the text is NUL-terminated for strtol: "4711\n" gives 4711, an empty
  // file 0.
  char buf[32] = {};
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  return n > 0 ? std::strtol(buf, nullptr, 10) : 0;
}

}  // namespace

DataDirectoryLock DataDirectoryLock::Take(const std::filesystem::path& dir) {
  DataDirectoryLock lock;
  const auto file = dir / kFileName;
  std::error_code ec;
  // No O_TRUNC here: the file is opened before the lock is won, and truncating would wipe the
  // holder's id.
  lock.fd_ = OpenPrivateFile(file, O_RDWR | O_CREAT, ec);
  if (lock.fd_ < 0) {
    const std::string kind = SpecialFileKind(file);
    Log::Error("Cannot lock the data directory with ", file.string(), ": ",
               kind.empty() ? ec.message() : "it is " + kind);
    lock.state_ = State::Unavailable;
    return lock;
  }
  int rc;
  do {
    rc = ::flock(lock.fd_, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // Saved at once, because later calls may overwrite errno.
    const int err = errno;
    if (err == EWOULDBLOCK) {
      lock.state_ = State::TakenByAnotherCopy;
      lock.holder_ = readHolder(lock.fd_);
    } else {
      Log::Error("Cannot lock the data directory with ", file.string(), ": ",
                 std::error_code(err, std::generic_category()).message());
      lock.state_ = State::Unavailable;
    }
    ::close(std::exchange(lock.fd_, -1));
    return lock;
  }
  // Who holds it, for the message of a second copy.
  const std::string pid = std::to_string(::getpid()) + "\n";
  // The id only serves a message, so failing to write it does not cost the lock.
  if (::ftruncate(lock.fd_, 0) == 0) {
    [[maybe_unused]] const ssize_t n = ::pwrite(lock.fd_, pid.data(), pid.size(), 0);
  }
  lock.state_ = State::Held;
  return lock;
}

DataDirectoryLock::DataDirectoryLock(DataDirectoryLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      state_(std::exchange(other.state_, State::None)),
      holder_(std::exchange(other.holder_, 0)) {}

DataDirectoryLock& DataDirectoryLock::operator=(DataDirectoryLock&& other) noexcept {
  if (this != &other) {
    // A lock this object already held is released before it takes over the other one.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    state_ = std::exchange(other.state_, State::None);
    holder_ = std::exchange(other.holder_, 0);
  }
  return *this;
}

DataDirectoryLock::~DataDirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace rb
