#include "app/SaveFolder.h"

#include <system_error>

#include "engine/core/Core.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"

namespace rb::app {

SaveFolder SaveFolder::Take(bool dataDirectoryUsable) {
  SaveFolder folder;
  folder.usable_ = dataDirectoryUsable;
  if (!dataDirectoryUsable) return folder;  // nothing can be written there: no one to keep out
  const auto& dir = Platform::DataDirectory();
  folder.lock_ = DataDirectoryLock::Take(dir);
  if (folder.anotherCopyRuns()) {
    Log::Error(kAlreadyRunning, " (", dir.string(), ", held by process ", folder.lock_.holder(),
               "): this copy plays on without saving");
    Notices::Post(kAlreadyRunning);
    return folder;
  }
  // The log keeps itself to two files of at most Log::kRotateBytes: a long-lived install must not
  // fill the disk with its log.
  Log::SetFile(dir / kLogFileName);
  return folder;
}

void SaveFolder::OpenPreferences() {
  const auto& dir = Platform::DataDirectory();
  if (anotherCopyRuns()) {
    PlayerPrefs::OpenReadOnly(dir, /*liveWriter=*/true);
    return;
  }
  if (usable_) {
    PlayerPrefs::Open(dir);
    return;
  }
  // InitDataDirectory has logged the one line naming the path. A save there is still the player's
  // progress: it is shown, and changes are kept for this run only.
  std::error_code ec;
  if (!dir.empty() && std::filesystem::exists(dir / PlayerPrefs::kFileName, ec)) {
    PlayerPrefs::OpenReadOnly(dir);
    Log::Error("The save ", (dir / PlayerPrefs::kFileName).string(),
               " is in a folder that cannot be written: it is read as it is, and changes will not be kept");
    Notices::Post(kReadOnly);
    return;
  }
  PlayerPrefs::UseInMemory();
  Notices::Post(kNotSaved);
}

void SaveFolder::Release() {
  PlayerPrefs::Close();
  Log::CloseFile();
  lock_ = DataDirectoryLock();
}

}  // namespace rb::app
