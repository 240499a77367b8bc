// The garage screen of the menu scene (the main menu's ItemSelectionPanel), hidden until a menu opens
// it: the showroom with the shown car turning on the turntable, its name, stat bars and price, the
// browse arrows, the buy and select buttons, the coin balance, the four part buttons with their
// upgrade-part panels, and the not-enough-coins panel. One visual per car of cars.json, in garage order.
#pragma once

#include "engine/core/Core.h"
#include "game/menus/MenuBackKey.h"

namespace rb::game {

GameObject& BuildGaragePanel(Scene& s, Transform& canvas);

// The back key closes the garage's own panels before the garage: the sorry panel, then an open
// part panel (through its close button).
void AddGarageBackEntries(MenuBackKey& keys, GameObject& garage);

}  // namespace rb::game
