// The ad parts of a scene, for the scene builders:
//
//   AddAdsToScene(s);                   // MainMenu and GamePlay: facade, rewarded video, Audience Network
//                                       // interstitial and the "AdLoadingPanel" on the "AdsCanvas"
//   AddAdsTestPanel(s, *mm.SettingsPanel);  // MainMenu: "AdsTestBtn" on the settings panel opens the ad
//                                           // test panel (only with --ads-test)
//
// The ids, flags and test mode come from assets/data/ads.json (AdsConfig). Call them from the builder,
// not later: they also start the ad networks' link to the main loop.
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

class BrantelAds;
class RewardedVideo;

struct AdsSceneParts {
  BrantelAds* facade = nullptr;  // gone after the first frame when a facade survives from an earlier scene
  RewardedVideo* rewardedVideo = nullptr;
  GameObject* loadingPanel = nullptr;  // the "AdLoadingPanel" holder
};

AdsSceneParts AddAdsToScene(Scene& s);

// Adds an "AdsTestBtn" to the settings panel that opens the ad test panel "AdsTestingPanel"; does
// nothing unless the game runs with --ads-test. Returns the panel (nullptr when not added).
GameObject* AddAdsTestPanel(Scene& s, GameObject& settingsPanel);

}  // namespace rb::game
