// The ad settings of the game from assets/data/ads.json: which networks serve interstitials and
// rewarded videos, the networks' ids and test mode, and how the stand-in networks behave on this
// machine (load delay, fill rate, no-fill text, the house ads' timings, the banner's scale). With
// --ads-test the "test" ids and test mode replace the live ones.
//
//   const AdsConfig& ads = AdsConfig::Get();
#pragma once

#include <string>

#include "sdk/ads/AdsSettings.h"

namespace rb::game {

struct AdsConfig {
  static constexpr const char* kFile = "assets/data/ads.json";

  // Which networks may serve (the facade's and the rewarded-video component's flags).
  bool admobInterstitials = false, vendorInterstitials = false, audienceInterstitials = false;
  bool admobRewarded = false, vendorRewarded = false, audienceRewarded = false;

  std::string admobAppId, admobInterstitialId, admobBannerId, admobRewardedId;
  std::string vendorGameId;
  bool vendorTestMode = false;
  std::string vendorInterstitialPlacement = "Interstitial";
  std::string vendorRewardedPlacement = "rewardedVideo";
  std::string audienceInterstitialId, audienceRewardedId;

  sdk::ads::AdsSettings networks;

  // The settings of this run: loaded on first use; a file that cannot be read logs one error and
  // leaves every network off (start-up validation stops the game before that can happen).
  static const AdsConfig& Get();
  // Reads and checks the file; throws content::ContentError naming the field at fault.
  static AdsConfig Load(bool testIds);
  // The start-up check: loads the file, keeps it for Get() and hands the networks their behaviour.
  static void Validate();
  // Tests: forget the kept settings.
  static void Reset();
};

// Registers the start-up check of ads.json.
void RegisterAdsValidators();

}  // namespace rb::game
