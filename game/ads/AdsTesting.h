// AdsTesting: the ad test panel. Each button forces the ad facade or the rewarded-video component onto a
// single network and asks for an ad, so that each network can be tried on a device; loadNext loads the
// scene of build index 2. Reachable from the settings panel when the game runs with --ads-test.
#pragma once

#include "engine/core/Core.h"
#include "game/ads/BrantelAds.h"
#include "game/ads/RewardedVideo.h"

namespace rb::game {

class AdsTesting : public Component {
  RB_COMPONENT(AdsTesting)
 public:
  Ref<RewardedVideo> rewardedvideo;
  Ref<BrantelAds> interstitial;

  void Start() override;

  void vendor_interstitial();
  void vendor_rewarded();
  void admob_interstitial();
  void admob_rewarded();
  void fb_interstitial();
  void fb_rewarded();
  void loadNext();

  void reflect(Reflector& r) override;

 private:
  void interstitialOn(bool vendor, bool facebook, bool admob);
  void rewardedOn(bool vendor, bool admob, bool facebook);
};

}  // namespace rb::game
