/*
 * Forwards play and stop requests to the current sound manager, looked up afresh on each call.
 */
#include "game/hud/PlaySound.h"

#include "game/hud/MySoundManager.h"

namespace rb::game {

void PlaySound(SoundType type) {
  if (MySoundManager* sm = MySoundManager::instance.get()) sm->PlaySounds(type);
}

void StopSound(SoundType type) {
  if (MySoundManager* sm = MySoundManager::instance.get()) sm->StopSounds(type);
}

}  // namespace rb::game
