// BattleSounds: how the battle's happenings sound. It listens to the battle events of its scene
// (game/battle/BattleEvents.h) and asks the sound manager for the matching sound: a car's hit and a
// wall hit as hard as the cars met (PlayImpact), a computer-driven car's destruction with its explosion
// and the crowd's cheer, a power taken (the pickup, and the nitro's own sound) and the nitro's end. The
// cars' rules only raise the events; nothing of theirs plays a sound.
//
// It sits on the sound manager's object (BuildSoundManager adds it) and goes with a second manager
// that removes itself, so a scene hears each happening once.
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

class BattleSounds : public Component {
  RB_COMPONENT(BattleSounds)
 public:
  void Awake() override;
};

}  // namespace rb::game
