#include "game/effects/TyreTrails.h"

#include <cmath>

#include "game/effects/BattleFeedback.h"

namespace rb::game {

namespace {

// A jump lifts the car (it grows); a car in the air leaves no marks.
constexpr float kAirborneScale = 1.12f;
// Faster than any car drives: the car was put somewhere else (a reset, a new start point).
constexpr float kPlacedSpeed = 15;

}  // namespace

void TyreTrails::LateUpdate() {
  BattleFeedback* fb = BattleFeedback::instance.get();
  const float dt = Time::deltaTime();
  if (!fb || dt <= 0) return;
  const Transform& t = transform();
  const Vec2 at = t.position().xy();
  const float heading = t.rotation();
  if (!seen_) {
    seen_ = true;
    last_ = at;
    lastHeading_ = heading;
    return;
  }
  const Vec2 step = at - last_;
  const float distance = step.magnitude();
  const float speed = distance / dt;
  const float turn = std::fabs(Mathf::DeltaAngle(lastHeading_, heading));
  const Vec2 forward = t.right();
  const float sideways = std::fabs(forward.x * step.y - forward.y * step.x) / dt;
  const bool airborne = t.localScale().x > kAirborneScale;
  last_ = at;
  lastHeading_ = heading;
  if (airborne || speed > kPlacedSpeed) {
    skidLeft = 0;
    return;
  }

  // Turning at speed pushes the tyres sideways (speed times turn rate); past their grip they slide.
  const float sideForce = speed * turn * kDeg2Rad / dt;
  const bool skids = speed >= minSkidSpeed && (sideForce >= grip || sideways >= slideSpeed);
  if (skids) skidLeft = skidHold;
  if (skidLeft > 0) {
    skidLeft -= dt;
    travelled_ += distance;
    // Marks along the way since the last one, so a fast car leaves an unbroken line.
    int marks = 0;
    while (travelled_ >= spacing && marks < 8) {
      travelled_ -= spacing;
      ++marks;
      const Vec2 back = distance > 0 ? step * (travelled_ / distance) : Vec2{};
      for (float side : {1.0f, -1.0f})
        fb->SkidMark(t.TransformPoint({rearWheel.x, rearWheel.y * side}) - back, heading);
    }
  } else {
    travelled_ = spacing;  // the next skid marks at once
  }

  if (speed >= minDustSpeed) {
    sinceDust_ += dt;
    if (sinceDust_ >= dustEvery) {
      sinceDust_ = 0;
      FxRandom& r = fb->random();
      const Vec2 drift = forward * -0.5f + r.insideUnitCircle() * 0.25f;
      fb->DustPuff(t.TransformPoint(exhaust) + r.insideUnitCircle() * 0.08f, drift);
    }
  }
}

}  // namespace rb::game
