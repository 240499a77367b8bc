// The game's three scenes by name and build index: "Splash" (0), "MainMenu" (1), "GamePlay" (2).
// Each builder creates that scene's objects and wires their components; the app registers them once
// at start-up, tests that need the real scenes do the same.
#pragma once

#include "game/SceneNames.h"

namespace rb::game {

void RegisterGameScenes();

}  // namespace rb::game
