// HitFlash: the struck car lights up for a moment. A white silhouette of the car's own body, drawn over
// it and faded out quickly: the car's colours brighten towards white and come back, so a struck opponent
// never takes another car's colours. Only the feedback calls Flash(); the car's rules never see it.
#pragma once

#include "engine/core/Core.h"
#include "engine/render/SpriteRenderer.h"

namespace rb::game {

class HitFlash : public Component {
  RB_COMPONENT(HitFlash)
 public:
  Ref<SpriteRenderer> flash;  // the silhouette, off while no flash runs
  float seconds = 0.18f;
  float alpha = 0.85f;  // at the moment of the hit
  float left = 0;

  void Flash();
  void Stop();  // a wrecked car shows no flash
  bool flashing() const { return left > 0; }
  void Update() override;

  void reflect(Reflector& r) override {
    r("flash", flash);
    r("seconds", seconds);
    r("alpha", alpha);
    r("left", left);
  }

 private:
  void apply();
};

}  // namespace rb::game
