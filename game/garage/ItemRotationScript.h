// ItemRotationScript: turns its object about the depth axis at a steady rate, every physics step, so
// the car on the garage's turntable shows itself from all sides.
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

class ItemRotationScript : public Component {
  RB_COMPONENT(ItemRotationScript)
 public:
  int speed = 50;  // degrees per second

  void FixedUpdate() override;
  void reflect(Reflector& r) override;
};

}  // namespace rb::game
