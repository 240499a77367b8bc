// TyreTrails: a car's speed made visible. Hard turns and sideways slides (a knock-back) leave tyre marks
// from the rear wheels; driving fast raises a trail of dust (smoke on asphalt, snow on ice). Both are
// drawn under the cars and fade out. Nothing here touches the car: it watches where the car went.
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

class TyreTrails : public Component {
  RB_COMPONENT(TyreTrails)
 public:
  Vec2 rearWheel{-0.3f, 0.335f};  // the rear wheels, in the car's own units (mirrored for the other side)
  Vec2 exhaust{-0.56f, 0};        // where the dust rises
  float grip = 26;                // units/s² of sideways pull (speed times turn rate) the tyres hold
  float slideSpeed = 1.2f;        // sideways speed that skids, units per second
  float minSkidSpeed = 1.2f;
  float skidHold = 0.25f;  // a skid goes on this long after what started it
  float spacing = 0.07f;   // between two marks
  float minDustSpeed = 2;
  float dustEvery = 0.07f;
  float skidLeft = 0;

  void LateUpdate() override;

  void reflect(Reflector& r) override {
    r("rearWheel", rearWheel);
    r("exhaust", exhaust);
    r("grip", grip);
    r("slideSpeed", slideSpeed);
    r("minSkidSpeed", minSkidSpeed);
    r("skidHold", skidHold);
    r("spacing", spacing);
    r("minDustSpeed", minDustSpeed);
    r("dustEvery", dustEvery);
    r("skidLeft", skidLeft);
  }

 private:
  bool seen_ = false;
  Vec2 last_;
  float lastHeading_ = 0;
  float travelled_ = 0;  // since the last mark
  float sinceDust_ = 0;
};

}  // namespace rb::game
