// The lifetime of the cars' short effects (a hit's spark, a pickup's shine, a wreck's smoke): each copy
// of an effect template removes itself `seconds` of game time after its first frame. The cars only
// ask for it; the battle's timed clean-up (DestroyObject, game/battle/DestroyObject.cpp) provides it.
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

void GiveEffectLifetime(GameObject& effectTemplate, float seconds);

}  // namespace rb::game
