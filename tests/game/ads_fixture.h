// The ads tests' fixture: the real scenes with the ad networks filling their loads, and helpers to read
// the networks' record, the loading panel and the full-screen ad, to switch the facade's and the
// rewarded-video component's networks, and to close an ad the way a player does (its close button).
#pragma once

#include <string>

#include "game/ads/AdLoadingBar.h"
#include "game/ads/BrantelAds.h"
#include "game/ads/FacebookInterstitial.h"
#include "game/ads/RewardedVideo.h"
#include "sdk/ads/Ads.h"
#include "support/GameFixture.h"

namespace rb::game::test {

class AdsTest : public GameFixture {
 protected:
  bool adsFill() override { return true; }
  void SetUp() override {
    GameFixture::SetUp();
    // Known timings whatever ads.json says: AdMob 1 s, vendor 1.5 s, Audience Network 2 s.
    Net().admob.loadSeconds = 1.0;
    Net().vendor.loadSeconds = 1.5;
    Net().audience.loadSeconds = 2.0;
    Net().interstitialCloseAfter = 3.0;
    Net().videoSeconds = 15.0;
    SetInt(GC::FirstTimePlayedKey, 1);  // no first-run message over the menu
  }

  static sdk::ads::AdsSettings& Net() { return sdk::ads::AdsSettings::Current(); }
  static sdk::ads::AdsRuntime& Rt() { return sdk::ads::AdsRuntime::Get(); }
  static BrantelAds& Ads() { return *BrantelAds::Instance; }
  static RewardedVideo& Video() { return *RewardedVideo::Instance; }
  static int Count(std::string_view prefix) { return Rt().Count(prefix); }

  static bool LoadingPanelShown() { return Active("AdLoadingPanel/LoadingAdPanel"); }
  static bool Covered() { return Rt().covering(); }
  static std::string CoverNetwork() {
    return Rt().cover() ? sdk::ads::NetworkName(Rt().cover()->network) : std::string("none");
  }
  static bool CoverIsVideo() { return Rt().cover() && Rt().cover()->video; }

  // The facade's interstitial networks, then its flags' effect with everything loaded.
  static void Interstitials(bool admob, bool vendor, bool audience) {
    Ads().AdmobAds = admob;
    Ads().VendorAds = vendor;
    Ads().FacebookAds = audience;
  }
  static void Rewarded(bool admob, bool vendor, bool audience) {
    Video().AdmobRewarded = admob;
    Video().VendorRewarded = vendor;
    Video().FB_Rewarded = audience;
  }

  // The menu scene after its first frame with every network's first load done.
  void MenuWithAdsLoaded() {
    LoadScene("MainMenu");
    Seconds(2.2);
  }

  // Waits until the ad on screen can be closed, then presses its close button.
  void CloseAd() {
    ASSERT_TRUE(Covered()) << "no ad on screen";
    ASSERT_TRUE(StepUntil([] { return Active("HouseAd/AdCloseBtn"); }, 30))
        << "the ad never offered its close";
    Click("HouseAd/AdCloseBtn");
    Frames(1);  // the networks' callbacks reach the game at the next frame's start
  }
  // Lets a rewarded video play to its end, then closes it.
  void WatchVideo() {
    ASSERT_TRUE(CoverIsVideo()) << "no video on screen";
    ASSERT_TRUE(StepUntil([] { return Rt().coverSeconds() >= Net().videoSeconds; }, 30));
    CloseAd();
  }
  static int Coins() { return Int(GC::CoinsKey); }
  static int LogCount(const std::string& text) {
    int n = 0;
    for (const auto& l : Log::History()) n += l.text == text;
    return n;
  }
};

}  // namespace rb::game::test
