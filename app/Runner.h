// One run of the game after the command line has been parsed: opens the data directory, the log file
// and the preference store, builds the engine and the first scene, then runs the frames (headless,
// windowed or under automation) and closes everything in order. Returns the process exit code.
#pragma once

#include "game/LaunchOptions.h"

namespace rb::app {

int Run(const game::LaunchOptions& options);

}  // namespace rb::app
