// AdmobRewaredVideo: an AdMob-only companion of RewardedVideo, for controls and tests on a device. It
// takes its ids from the registered RewardedVideo, and when a video earns its reward it writes "Video
// Completed" into VendorVideoMsg instead of granting anything.
#pragma once

#include <memory>

#include "engine/core/Core.h"
#include "engine/ui/Text.h"
#include "game/ads/AdMobVideoHandlers.h"
#include "sdk/ads/AdMob.h"

namespace rb::game {

class AdmobRewaredVideo : public Component {
  RB_COMPONENT(AdmobRewaredVideo)
 public:
  using Sender = sdk::ads::AdMobRewardedVideo;

  std::shared_ptr<sdk::ads::AdMobRewardedVideo> rewardBasedVideo;
  Ref<Text> VendorVideoMsg;

  AdmobRewaredVideo() = default;
  AdmobRewaredVideo(const AdmobRewaredVideo& o) : Component(o), VendorVideoMsg(o.VendorVideoMsg) {}

  void Start() override;
  void OnDestroy() override;

  void UserOptToWatchAd();

  void HandleRewardBasedVideoLoaded(const Sender& sender, const sdk::ads::NoArgs& args);
  void HandleRewardBasedVideoFailedToLoad(const Sender& sender, const sdk::ads::LoadFailure& args);
  void HandleRewardBasedVideoOpened(const Sender& sender, const sdk::ads::NoArgs& args);
  void HandleRewardBasedVideoStarted(const Sender& sender, const sdk::ads::NoArgs& args);
  void HandleRewardBasedVideoRewarded(const Sender& sender, const sdk::ads::RewardArgs& args);
  void HandleRewardBasedVideoClosed(const Sender& sender, const sdk::ads::NoArgs& args);
  void HandleRewardBasedVideoLeftApplication(const Sender& sender, const sdk::ads::NoArgs& args);

  void reflect(Reflector& r) override;

 private:
  AdMobVideoHandlers handlers_;
};

}  // namespace rb::game
