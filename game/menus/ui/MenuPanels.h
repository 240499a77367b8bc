// The builders of the menu scene's screens. Each makes its screen under the menu canvas (hidden unless
// it is the main menu itself), adds its component and wires the main menu's fields that name it.
// MainMenuScene.cpp calls them in drawing order, back to front.
#pragma once

#include "engine/core/Core.h"
#include "game/menus/GameSettings.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/MenuData.h"

namespace rb::game::menus {

struct MenuBuild {
  Scene& s;
  GameObject& canvas;
  MainMenuController& mm;
  const MenuData& data;
  const GameSettings& settings;
};

// The main menu's own screen: profile card, coins, logo, play and levels buttons, the link buttons.
GameObject& BuildMainMenuPanel(MenuBuild& b);
GameObject& BuildModeSelectionPanel(MenuBuild& b);
GameObject& BuildArenaSelectionPanel(MenuBuild& b);
// The level selection with the arena-unlock screen and the two price dialogs inside it.
GameObject& BuildLevelSelectionPanel(MenuBuild& b);
GameObject& BuildProfilePanel(MenuBuild& b);
// Settings, privacy, rate, more games, exit, watch-video and message dialogs.
void BuildMainMenuDialogs(MenuBuild& b);
GameObject& BuildLoadingScreen(MenuBuild& b);

// A button's first descendant (or itself) with this name, inactive ones included.
Button* FindButtonIn(GameObject& root, std::string_view name);

}  // namespace rb::game::menus
