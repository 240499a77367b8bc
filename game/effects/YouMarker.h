// YouMarker: marks the player's car in the fight. A ring in a colour no opponent wears lies under the car
// and breathes slowly; above the health bar the profile's flag and "YOU" ride along. It hangs from the
// player's car, so it goes wherever the car goes.
#pragma once

#include "engine/core/Core.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace rb::game {

class YouMarker : public Component {
  RB_COMPONENT(YouMarker)
 public:
  Ref<SpriteRenderer> ring;  // on a child of its own, so its breathing scales nothing else
  Ref<Image> flag;           // the profile's flag; hidden when the profile has none
  Ref<Text> label;           // "YOU"
  float pulse = 0.06f;       // the ring's breathing, a share of its size
  float pulseRate = 1.2f;    // breaths per second

  void Start() override;
  void LateUpdate() override;

  void reflect(Reflector& r) override {
    r("ring", ring);
    r("flag", flag);
    r("label", label);
    r("pulse", pulse);
    r("pulseRate", pulseRate);
  }
};

}  // namespace rb::game
