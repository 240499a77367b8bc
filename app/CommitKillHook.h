// A test hook for the reliability tests: RAMBASH_KILL_AFTER_COMMIT=N makes the game kill itself with
// SIGKILL right after its Nth commit to the save, so a test can stop a run between any two commits
// of, say, a first start. Without the variable nothing is installed; with it, the game only ends
// itself at a moment a kill could have come anyway, which the save is built to survive.
#pragma once

namespace rb::app {

// Call once the preference store is open.
void InstallCommitKillHook();

}  // namespace rb::app
