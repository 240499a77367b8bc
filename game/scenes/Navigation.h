// Navigation: the ways between the game's scenes that its flows take (leaving the battle for the main
// menu, playing the battle again). Flows call these instead of loading scenes by name themselves.
//
//   navigation::GoToMainMenu();
#pragma once

#include "game/SceneNames.h"

namespace rb::game::navigation {

// Loads the main menu (at the end of the frame).
void GoToMainMenu();
// Loads the battle again from its start (the active scene, at the end of the frame).
void ReloadBattle();

}  // namespace rb::game::navigation
