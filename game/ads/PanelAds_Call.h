// PanelAds_Call: placed on a panel, it asks the ad facade for an interstitial half a second (game
// time) after the panel is shown.
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

class PanelAds_Call : public Component {
  RB_COMPONENT(PanelAds_Call)
 public:
  void OnEnable() override;

 private:
  Routine ads_call();
};

}  // namespace rb::game
