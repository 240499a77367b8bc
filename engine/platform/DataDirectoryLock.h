// One running copy of the game per data folder. Each copy keeps its progress in memory and writes it
// over the save, so two copies on one folder would undo each other's coins and purchases. The first
// copy takes an exclusive lock on "rambash.lock" in the folder and holds it open for the whole run; a
// second copy sees it taken and must not write the save.
//
// The lock is an advisory lock on an open descriptor (flock): it goes with the process however the
// process ends, so the lock file a killed run leaves behind never blocks the next start.
//
//   auto lock = rb::DataDirectoryLock::Take(Platform::DataDirectory());
//   if (lock.state() == rb::DataDirectoryLock::State::TakenByAnotherCopy) { /* play without saving */ }
#pragma once

#include <filesystem>

namespace rb {

class DataDirectoryLock {
 public:
  static constexpr const char* kFileName = "rambash.lock";

  enum class State {
    None,                // not taken (a default or moved-from lock)
    Held,                // this copy holds the folder
    TakenByAnotherCopy,  // another running copy holds it
    Unavailable,         // the lock cannot be taken here (logged); the copy goes on as if it held it
  };

  // Never waits: the answer is immediate.
  static DataDirectoryLock Take(const std::filesystem::path& dir);

  DataDirectoryLock() = default;
  DataDirectoryLock(DataDirectoryLock&& other) noexcept;
  DataDirectoryLock& operator=(DataDirectoryLock&& other) noexcept;
  DataDirectoryLock(const DataDirectoryLock&) = delete;
  DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;
  ~DataDirectoryLock();  // releases the lock (the file stays)

  State state() const { return state_; }
  // The process id the holder wrote into the lock file, when another copy holds it (0 if unknown).
  long holder() const { return holder_; }

 private:
  int fd_ = -1;
  State state_ = State::None;
  long holder_ = 0;
};

}  // namespace rb
