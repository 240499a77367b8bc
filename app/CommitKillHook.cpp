/*
 * Wraps the store's commit observer in one that counts commits and raises SIGKILL at the wanted
 * one.
 */
#include "app/CommitKillHook.h"

#include <signal.h>

#include <cstdlib>

#include "engine/prefs/PlayerPrefs.h"

namespace rb::app {

void InstallCommitKillHook() {
  const char* value = std::getenv("RAMBASH_KILL_AFTER_COMMIT");
  if (value == nullptr || *value == '\0') return;
  char* end = nullptr;
  const long wanted = std::strtol(value, &end, 10);
  // Text such as "2x", zero and negative numbers install nothing.
  if (*end != '\0' || wanted <= 0) return;
  PrefStore& store = PlayerPrefs::Store();
  store.SetCommitObserver(
      [wanted, seen = 0L, next = store.commitObserver()](const PrefStore::Commit& c) mutable {
        // The observer that was there before is kept and runs first, since nothing can run after
        // the kill.
        if (next) next(c);
        if (++seen == wanted) ::raise(SIGKILL);
      });
}

}  // namespace rb::app
