// HealthBarTrail: the part of a car's health bar that a hit took away stays on for a moment in a pale
// colour and then runs down to the new health, so the drop reads at a glance. It only watches the bar's
// fill (the health rules set it); a gain shows at once.
#pragma once

#include "engine/core/Core.h"
#include "engine/ui/Image.h"

namespace rb::game {

class HealthBarTrail : public Component {
  RB_COMPONENT(HealthBarTrail)
 public:
  Ref<Image> bar;    // the health bar's fill
  Ref<Image> trail;  // drawn under the fill, at least as long
  float holdSeconds = 0.3f;
  float drainSeconds = 0.45f;

  void Start() override;
  void LateUpdate() override;

  void reflect(Reflector& r) override {
    r("bar", bar);
    r("trail", trail);
    r("holdSeconds", holdSeconds);
    r("drainSeconds", drainSeconds);
  }

 private:
  float held_ = 0;      // how long the trail has waited since the last drop
  float lastBar_ = -1;  // the fill seen last frame
  float rate_ = 0;      // fill per second of the run-down
};

}  // namespace rb::game
