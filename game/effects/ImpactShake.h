// ImpactShake: the jolts of the fight that a player must feel, on the main camera beside CameraShake:
// a kill shakes the view hard, a hit on the player's car a little. It adds its own offset to wherever the
// camera is each frame and takes it back the next, so CameraShake's own jitter and its return to the
// start position keep working under it. Its draws come from its own generator: the game's random
// numbers never shift, and the camera's place changes nothing in the battle.
#pragma once

#include "engine/core/Core.h"
#include "game/effects/FxRandom.h"

namespace rb::game {

class ImpactShake : public Component {
  RB_COMPONENT(ImpactShake)
 public:
  float amount = 0;   // radius of the jolt at its start, world units
  float seconds = 0;  // how long it takes to die down
  float left = 0;

  // A stronger jolt replaces a weaker one still running; a weaker one never cuts a stronger short.
  void Shake(float amount, float seconds);
  // The offset added to the camera this frame.
  Vec3 offset() const { return applied_; }
  void LateUpdate() override;

  void reflect(Reflector& r) override {
    r("amount", amount);
    r("seconds", seconds);
    r("left", left);
  }

 private:
  float strength() const { return seconds > 0 ? amount * left / seconds : 0; }
  Vec3 applied_{};
  Vec3 written_{};
  bool wrote_ = false;
  FxRandom random_;
};

}  // namespace rb::game
