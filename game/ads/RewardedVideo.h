// RewardedVideo: shows rewarded videos and hands out their rewards.
// Placeholder with the members the menus call; filled in by the ads/social work.
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

class RewardedVideo : public Component {
  RB_COMPONENT(RewardedVideo)
 public:
  inline static Ref<RewardedVideo> Instance;

  void Show_RewardedVideo() {}
};

}  // namespace rb::game
