// The tournament menu of the menu scene (the main menu's TournamentPanel), hidden until the mode
// selection opens it. A stand-in: a title, the cups, a join button that goes on to the garage and a
// back button.
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

GameObject& BuildTournamentPanel(Scene& s, Transform& canvas);

}  // namespace rb::game
