/*
 * Changes scene by name: the menu's fixed one, or the active scene's own.
 */
#include "game/scenes/Navigation.h"

#include "engine/core/Core.h"

namespace rb::game::navigation {

void GoToMainMenu() { SceneManager::LoadScene(kMainMenuScene); }

void ReloadBattle() { SceneManager::LoadScene(SceneManager::GetActiveScene().name()); }

}  // namespace rb::game::navigation
