// The battle scene "GamePlay" (build index 2), built in code from assets/data/arenas.json and cars.json:
// the match controller, the interface with its HUD and panels, the registry of computer-driven cars, the
// sound manager, the camera with its shake, the floor, boundary and walls, the four mode objects (the
// arena mode holding one level object per arena), the tournament objectives and the bracket screen.
// Objects carry the names of the fields that reference them (GameController, UiController/OkBtn, ...).
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

void BuildGamePlayScene(Scene& s);

}  // namespace rb::game
