/*
 * Each late update takes back the offset added last time, then adds a new random one whose reach
 * shrinks with the time left.
 */
#include "game/effects/ImpactShake.h"

#include <algorithm>

namespace rb::game {

void ImpactShake::Shake(float a, float s) {
  // strength() falls linearly: a jolt of 0.4 halfway through counts as 0.2, so a new 0.25 replaces
  // it.
  if (a <= 0 || s <= 0 || a < strength()) return;
  amount = a;
  seconds = s;
  left = s;
}

void ImpactShake::LateUpdate() {
  Transform& t = transform();
  const Vec3 now = t.localPosition();
  // Someone else placed the camera since (CameraShake): that is the rest position now.
  const Vec3 rest = wrote_ && now == written_ ? now - applied_ : now;
  Vec3 add{};
  if (left > 0) {
    left -= Time::deltaTime();
    const float k = seconds > 0 ? std::max(0.0f, left / seconds) : 0;
    const Vec2 j = random_.insideUnitCircle() * (amount * k * k);
    add = Vec3(j.x, j.y, 0);
  }
  // When a jolt ends, wrote_ is still set, so one last write puts the camera back at rest.
  if (!wrote_ && add == Vec3{}) return;
  applied_ = add;
  written_ = rest + add;
  wrote_ = add != Vec3{};
  t.setLocalPosition(written_);
}

}  // namespace rb::game
