// PlaySound: asks the scene's sound manager (MySoundManager) for a sound by its type, from anywhere in
// the game, so callers need not reach for the manager itself. Without a manager in the scene (a test,
// a scene without sounds) nothing plays.
//
//   PlaySound(SoundType::btn_click);
#pragma once

#include "game/Types.h"

namespace rb::game {

void PlaySound(SoundType type);
void StopSound(SoundType type);

}  // namespace rb::game
