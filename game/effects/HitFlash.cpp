#include "game/effects/HitFlash.h"

namespace rb::game {

void HitFlash::Flash() {
  left = seconds;
  setEnabled(true);  // runs only while a flash lasts
  apply();
}

void HitFlash::Stop() {
  left = 0;
  apply();
}

void HitFlash::Update() {
  if (left <= 0) return;
  left -= Time::deltaTime();
  apply();
}

void HitFlash::apply() {
  SpriteRenderer* sr = flash.get();
  if (!sr) return;
  const bool on = left > 0 && seconds > 0;
  sr->setEnabled(on);
  if (!on) {
    setEnabled(false);
    return;
  }
  // Bright at once, then falling off faster than it rose.
  const float k = left / seconds;
  sr->color = {1, 1, 1, alpha * k * k};
}

}  // namespace rb::game
