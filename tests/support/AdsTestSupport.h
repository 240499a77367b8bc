// Ad and push settings for a test's "run": the data files' settings, with every ad network's fill rate
// at 0 unless the test asks for ads, so that no ad covers the screen in the middle of a test about
// something else. Also resets the class-level state of the ad components, which a real run starts once.
// A test may change the stand-ins' settings after this: the files are not read again.
#pragma once

#include "game/ads/AdLoadingBar.h"
#include "game/ads/AdsConfig.h"
#include "game/ads/BrantelAds.h"
#include "game/social/SocialConfig.h"
#include "sdk/ads/AdsSettings.h"

namespace rb::game::test {

inline void ResetAdsForTest(bool fill) {
  AdsConfig::Reset();
  AdsConfig::Get();  // loads ads.json and hands the networks their behaviour
  auto& s = sdk::ads::AdsSettings::Current();
  if (!fill) s.admob.fillRate = s.vendor.fillRate = s.audience.fillRate = 0;
  SocialConfig::Reset();
  SocialConfig::Get();
  BrantelAds::FBIns_Loaded = false;
  AdLoadingBar::delay = 1.5f;
}

}  // namespace rb::game::test
