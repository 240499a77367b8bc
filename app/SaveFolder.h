// The run's hold on its data folder: the folder's lock, the log file and the preference store, opened
// in that order at start-up and given up when the run ends.
//
// The copy that takes the lock saves as usual. A second copy on the same folder says "Rambash is
// already running with this save" (log and on screen) and plays on from what the save held when it
// started, without writing anything in the folder: no save, no log file. Playing on, rather than
// quitting, lets the player read the message in the game itself, and leaves nothing to lose. A
// folder that cannot be written but holds a save is read the same way and said once not to keep changes.
//
//   SaveFolder save = SaveFolder::Take(Platform::InitDataDirectory(dir));
//   Log::Info(...);           // reaches the log file of the copy that holds the folder
//   save.OpenPreferences();
#pragma once

#include "engine/platform/DataDirectoryLock.h"

namespace rb::app {

class SaveFolder {
 public:
  static constexpr const char* kAlreadyRunning = "Rambash is already running with this save";
  static constexpr const char* kReadOnly = "The save folder is read-only: changes will not be kept.";
  // The same words the store uses when it falls back to memory by itself.
  static constexpr const char* kNotSaved = "Progress will not be saved on this device.";
  static constexpr const char* kLogFileName = "rambash.log";

  // Takes the folder's lock and, when this copy may write there, opens the log file in it.
  static SaveFolder Take(bool dataDirectoryUsable);
  // Opens the store: for writing, read-only, or in memory with one notice.
  void OpenPreferences();
  // Stores what is unsaved, closes the store and the log file, then lets the folder go.
  void Release();

  bool anotherCopyRuns() const { return lock_.state() == DataDirectoryLock::State::TakenByAnotherCopy; }

 private:
  bool usable_ = false;
  DataDirectoryLock lock_;
};

}  // namespace rb::app
