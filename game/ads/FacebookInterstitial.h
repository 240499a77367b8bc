// FacebookInterstitial: loads one Audience Network interstitial per scene and shows it when the ad
// facade asks. It tells the facade through BrantelAds::FBIns_Loaded that an ad is ready.
#pragma once

#include <memory>

#include "engine/core/Core.h"
#include "sdk/ads/AudienceNetwork.h"

namespace rb::game {

class FacebookInterstitial : public Component {
  RB_COMPONENT(FacebookInterstitial)
 public:
  inline static Ref<FacebookInterstitial> Instance;
  std::shared_ptr<sdk::ads::AudienceInterstitial> interstitialAd;
  bool isLoaded = false;

  FacebookInterstitial() = default;
  FacebookInterstitial(const FacebookInterstitial& o) : Component(o) {}

  void Awake() override;
  void Start() override;

  void LoadInterstitial();
  void ShowInterstitial();

  void reflect(Reflector& r) override;
};

}  // namespace rb::game
