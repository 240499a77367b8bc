// The tournament menu of the menu scene (the main menu's TournamentPanel), hidden until the mode
// selection opens it: the cups on a slide carousel (each slide is its tournament's button, a lock
// overlay on those not yet unlocked), the coin counter, Play under the carousel, and the detail dialog
// "TournamentDetailPanel" with one detail panel per cup (description, stages, prize) and the join button
// that goes on to the garage. Built from tournaments.json; the TournamentMenuHandler on the screen runs it.
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

GameObject& BuildTournamentPanel(Scene& s, Transform& canvas);

}  // namespace rb::game
