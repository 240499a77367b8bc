// The garage screen of the menu scene (the main menu's ItemSelectionPanel), hidden until a menu opens
// it. A stand-in for the car browser: a title, a car, a back button and a select button that starts the
// battle through the main menu's loading screen.
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

GameObject& BuildGaragePanel(Scene& s, Transform& canvas);

}  // namespace rb::game
