// LoadingBar: fills an image from empty to full over `seconds` each time its object is shown (the
// loading screen's bar, which runs while the battle scene is on its way).
#pragma once

#include "engine/core/Core.h"
#include "engine/ui/Image.h"

namespace rb::game {

class LoadingBar : public Component {
  RB_COMPONENT(LoadingBar)
 public:
  Ref<Image> fill;
  float seconds = 4;

  void OnEnable() override {
    elapsed_ = 0;
    if (Image* i = fill.get()) i->setFillAmount(0);
  }
  void Update() override {
    elapsed_ += Time::deltaTime();
    if (Image* i = fill.get()) i->setFillAmount(seconds > 0 ? elapsed_ / seconds : 1);
  }
  void reflect(Reflector& r) override {
    r("fill", fill);
    r("seconds", seconds);
  }

 private:
  float elapsed_ = 0;
};

}  // namespace rb::game
