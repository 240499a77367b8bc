// SpawnPoint: one child of an arena layout's spawn-point parent. A start point (StartingPoint) is where
// a car enters the arena; its child 0 is the spot the car drives to before the fight. Every other point
// is a waypoint: a wander target of the computer-driven cars and a place for power-ups. Four waypoints
// of each layout are its corners (CornerPoint).
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

class SpawnPoint : public Component {
  RB_COMPONENT(SpawnPoint)
 public:
  bool isOccupied = false;  // a car has been placed here in this scene; never cleared
  bool CornerPoint = false;
  bool StartingPoint = false;

  void reflect(Reflector& r) override {
    r("isOccupied", isOccupied);
    r("CornerPoint", CornerPoint);
    r("StartingPoint", StartingPoint);
  }
};

}  // namespace rb::game
