// AdLoadingBar: the bar on the ad-loading panel. It fills over `delay` seconds of game time, the same
// wait the ad facade makes before it shows the ad, and empties the moment it is full.
#pragma once

#include "engine/core/Core.h"
#include "engine/ui/Image.h"

namespace rb::game {

class AdLoadingBar : public Component {
  RB_COMPONENT(AdLoadingBar)
 public:
  Ref<Image> LoadingImg;
  inline static float delay = 1.5f;
  bool Isloading = false;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  void reflect(Reflector& r) override;
};

}  // namespace rb::game
