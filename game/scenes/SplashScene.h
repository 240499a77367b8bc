// The first scene "Splash" (build index 0): the splash picture with the logo's animation, the routine
// that loads the menu 4 seconds in, and the release checklist overlay, shown only for --checklist.
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

void BuildSplashScene(Scene& s);

}  // namespace rb::game
