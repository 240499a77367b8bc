// Jumparrow: on the arrow strip of a jump ramp, scrolls the repeating arrow texture by a fixed step
// every physics step, so the chevrons run whatever the frame rate.
#pragma once

#include "engine/core/Core.h"
#include "engine/render/SpriteRenderer.h"

namespace rb::game {

class Jumparrow : public Component {
  RB_COMPONENT(Jumparrow)
 public:
  Ref<SpriteRenderer> material;  // the own sprite renderer, whose material's offset scrolls
  float Rate = 0.1f;             // texture units per physics step

  void Start() override;
  void FixedUpdate() override;

  void reflect(Reflector& r) override {
    r("material", material);
    r("Rate", Rate);
  }
};

}  // namespace rb::game
