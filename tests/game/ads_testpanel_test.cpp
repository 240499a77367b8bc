// The ad test panel: reachable from the settings panel only with --ads-test; each button forces one
// network and asks for an ad; loadNext loads the battle scene.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "game/ads/AdsTesting.h"

namespace rb::game::test {
namespace {

// Runs the game with the ads-test option on. The last test of the file uses the plain fixture
// instead, to show what is there without it.
class AdsTestPanel : public AdsTest {
 protected:
  LaunchOptions launchOptions() override {
    // Built on the base fixture's options, so the one flag is all that differs from the other ad
    // tests.
    LaunchOptions o = AdsTest::launchOptions();
    o.adsTest = true;
    return o;
  }
  void OpenPanel() {
    Click("settingsBtn");
    Click("SettingsPanel/AdsTestBtn");
    ASSERT_TRUE(Active("AdsTestingPanel"));
    Frames(1);  // its first frame finds the components under test
  }
  // Dereferenced unchecked, so call it only once the panel is in the scene.
  static AdsTesting& Testing() { return *ComponentOf<AdsTesting>("AdsTestingPanel"); }
};

TEST_F(AdsTestPanel, ReachedFromTheSettingsPanelAndFindsTheComponentsUnderTest) {
  MenuWithAdsLoaded();
  OpenPanel();
  EXPECT_EQ(Testing().interstitial.get(), BrantelAds::Instance.get());
  EXPECT_EQ(Testing().rewardedvideo.get(), RewardedVideo::Instance.get());
  // Test ids and the vendor's test mode replace the live ones.
  EXPECT_EQ(Ads().AdmobInterstitialID, "rambash-admob-interstitial-test");
  EXPECT_TRUE(Ads().IsTestMode);
  Click("AdsTestingPanel/AdsTestCloseBtn");
  EXPECT_FALSE(Active("AdsTestingPanel"));
}

// One row per button. The flags are compared in full, so a button must clear the other two
// networks as well as set its own.
struct ButtonCase {
  const char* button;
  bool admob, vendor, audience;  // the flags it leaves
  bool rewarded;                 // which component it sets
  const char* shows;             // the network on screen right after the press ("none": nothing yet)
  bool loadingPanel;
};

// Adds the parameter to the panel's fixture, which keeps OpenPanel and the launch option for every
// row.
class AdsTestButtons : public AdsTestPanel, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(AdsTestButtons, ForcesOneNetworkAndAsks) {
  const ButtonCase c = GetParam();
  MenuWithAdsLoaded();
  OpenPanel();
  Click(std::string("AdsTestingPanel/") + c.button);
  if (c.rewarded) {
    EXPECT_EQ(Video().AdmobRewarded, c.admob);
    EXPECT_EQ(Video().VendorRewarded, c.vendor);
    EXPECT_EQ(Video().FB_Rewarded, c.audience);
  } else {
    EXPECT_EQ(Ads().AdmobAds, c.admob);
    EXPECT_EQ(Ads().VendorAds, c.vendor);
    EXPECT_EQ(Ads().FacebookAds, c.audience);
  }
  // Read right after the press, with no frame stepped. The vendor's interstitial is up by then,
  // while the other two interstitials still stand behind the loading panel: "none" with
  // loadingPanel true.
  EXPECT_EQ(CoverNetwork(), c.shows);
  EXPECT_EQ(CoverIsVideo(), c.rewarded);
  EXPECT_EQ(LoadingPanelShown(), c.loadingPanel);
}

// The button's name becomes the test's name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Ads, AdsTestButtons,
    ::testing::Values(ButtonCase{"VendorInterstitialBtn", false, true, false, false, "vendor", false},
                      ButtonCase{"AdmobInterstitialBtn", true, false, false, false, "none", true},
                      ButtonCase{"FbInterstitialBtn", false, false, true, false, "none", true},
                      ButtonCase{"VendorRewardedBtn", false, true, false, true, "vendor", false},
                      ButtonCase{"AdmobRewardedBtn", true, false, false, true, "admob", false},
                      ButtonCase{"FbRewardedBtn", false, false, true, true, "audience", false}),
    [](const auto& p) { return std::string(p.param.button); });

TEST_F(AdsTestPanel, FbInterstitialWithoutAnAudienceAd_ShowsNothing) {
  // Set before the menu loads its ads, or the network would already have one.
  Net().audience.fillRate = 0;
  MenuWithAdsLoaded();
  OpenPanel();
  Click("AdsTestingPanel/FbInterstitialBtn");
  // With an ad loaded this same button brings up the loading panel; without one not even that may
  // appear. The two seconds that follow rule out an ad that comes late.
  EXPECT_FALSE(LoadingPanelShown());
  Seconds(2);
  EXPECT_FALSE(Covered());
}

TEST_F(AdsTestPanel, AdmobRewardedWithoutAnAdmobVideo_LogsNotLoaded) {
  Net().admob.fillRate = 0;
  MenuWithAdsLoaded();
  OpenPanel();
  Click("AdsTestingPanel/AdmobRewardedBtn");
  EXPECT_FALSE(Covered());
  // The button allows AdMob only, so no other network steps in for the missing video.
  EXPECT_EQ(LogCount("Rewarded video is not loaded, please check back after few seconds."), 1);
}

TEST_F(AdsTestPanel, AfterVendorInterstitial_EveryLaterRequestOfTheRunUsesOnlyTheVendor) {
  MenuWithAdsLoaded();
  OpenPanel();
  Click("AdsTestingPanel/VendorInterstitialBtn");
  CloseAd();
  LoadScene("GamePlay");
  Seconds(2.2);
  // Both other networks are ready in the new scene, so the vendor's ad below comes from the choice
  // made in the menu and not from a lack of others.
  ASSERT_TRUE(Ads().interstitial->IsLoaded());
  ASSERT_TRUE(BrantelAds::FBIns_Loaded);
  Ads().PanelAds();
  EXPECT_EQ(CoverNetwork(), "vendor");
  EXPECT_EQ(Count("admob.interstitial.show"), 0);
}

TEST_F(AdsTestPanel, LoadNext_LoadsTheSceneOfIndexTwo) {
  MenuWithAdsLoaded();
  OpenPanel();
  Click("AdsTestingPanel/LoadNextBtn");
  Frames(1);
  // Checked by index and by name, so reordering the scenes fails here instead of silently sending
  // the button elsewhere.
  EXPECT_EQ(SceneName(), SceneManager::NameOfIndex(2));
  EXPECT_EQ(SceneName(), "GamePlay");
}

TEST_F(AdsTest, WithoutAdsTest_TheSettingsPanelHasNoWayToTheTestPanel) {
  MenuWithAdsLoaded();
  Click("settingsBtn");
  EXPECT_EQ(Find("AdsTestBtn"), nullptr);
  EXPECT_EQ(Find("AdsTestingPanel"), nullptr);
  // The live id, without the suffix that the panel's run puts in its place.
  EXPECT_EQ(Ads().AdmobInterstitialID, "rambash-admob-interstitial");
  EXPECT_FALSE(Ads().IsTestMode);
}

}  // namespace
}  // namespace rb::game::test
