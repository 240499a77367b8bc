// Building the fight's feedback into the battle scene: the scene's BattleFeedback with its pools, and
// what each car carries (its hit flash, health-bar trail, tyre trails, and the opponents' name or the
// player's marker). Every picture is made here, with the scene, so the scene's preparation rasterises
// them all before the first frame.
//
//   BuildBattleFeedback(scene, mainCamera);                          // once, in the scene builder
//   AddCarFeedback(scene, carRoot, bodySpritePath, /*player=*/true); // in each car template
#pragma once

#include <string>

#include "engine/core/Core.h"
#include "game/effects/BattleFeedback.h"

namespace rb::game {

BattleFeedback& BuildBattleFeedback(Scene& s, GameObject& camera);
void AddCarFeedback(Scene& s, GameObject& car, const std::string& bodySprite, bool player);

}  // namespace rb::game
