// The menu scene "MainMenu" (build index 1): the main menu with its dialogs, the mode, arena and level
// selections, the tournament menu, the garage, the profile screen and the loading screen, all on one
// canvas in that drawing order, with the scene's own sound manager.
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

void BuildMainMenuScene(Scene& s);

}  // namespace rb::game
