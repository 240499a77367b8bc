// Full-screen ads and the keys: Escape (the pad's B) closes an ad once its close button shows, exactly
// as that button does, and reaches nothing behind it; the keyboard's focus goes to the close button and
// never to the ad itself; the house ads name no network.
#include <gtest/gtest.h>

#include <string>

#include "ads_fixture.h"
#include "game/menus/MainMenuController.h"

namespace rb::game::test {
namespace {

class AdKeysTest : public AdsTest {
 protected:
  void Escape() {
    Input::InjectKey(Key::Escape);
    Frames(1);
  }
  static bool CloseShown() { return Active("HouseAd/AdCloseBtn"); }
};

TEST_F(AdKeysTest, EscapeClosesAnInterstitialOnlyOnceItsCloseButtonShowsAndNothingBehind) {
  MenuWithAdsLoaded();
  Interstitials(false, true, false);  // the engine vendor's: on screen at once
  Ads().PanelAds();
  Frames(1);
  ASSERT_TRUE(Covered());
  ASSERT_FALSE(CloseShown());
  Escape();
  EXPECT_TRUE(Covered()) << "no close button yet";
  EXPECT_FALSE(Active("ExitPanel")) << "the menu behind does not hear the key";
  ASSERT_TRUE(StepUntil([] { return CloseShown(); }, 5));
  Escape();
  EXPECT_FALSE(Covered());
  EXPECT_FALSE(Active("ExitPanel")) << "one press closes the ad and does nothing else";
  Frames(2);
  EXPECT_FALSE(Active("ExitPanel"));
  // The next Escape is the menu's again.
  Escape();
  EXPECT_TRUE(Active("ExitPanel"));
}

TEST_F(AdKeysTest, ARewardedVideoClosedEarlyByEscapeForfeitsItsRewardAndOneWatchedToItsEndPays) {
  MenuWithAdsLoaded();
  Rewarded(true, false, false);
  const int before = Coins();
  Click("watchVideoBtn");
  Click("watchYesBtn");
  ASSERT_TRUE(CoverIsVideo());
  Seconds(5);
  Escape();
  Frames(1);
  EXPECT_FALSE(Covered());
  EXPECT_EQ(Coins(), before) << "closed before its end";
  EXPECT_TRUE(Log::Contains("HandleRewardBasedVideoClosed event received"));

  // A new scene's component loads a new video; this one is watched to its end and closed with B's key.
  LoadScene("MainMenu");
  Seconds(2.2);
  Rewarded(true, false, false);
  Click("watchVideoBtn");
  Click("watchYesBtn");
  ASSERT_TRUE(CoverIsVideo());
  ASSERT_TRUE(StepUntil([] { return Rt().coverSeconds() >= Net().videoSeconds; }, 30));
  Escape();
  Frames(1);
  EXPECT_FALSE(Covered());
  EXPECT_EQ(Coins(), before + 100);
}

TEST_F(AdKeysTest, TheFocusGoesToTheCloseButtonOnlyAndEnterPressesIt) {
  MenuWithAdsLoaded();
  Interstitials(false, true, false);
  Ads().PanelAds();
  Frames(1);
  ASSERT_TRUE(Covered());
  EXPECT_TRUE(ui::Focus()->Stops().empty()) << "the ad's own button is never focused";
  Input::InjectKey(Key::Return);
  Frames(1);
  EXPECT_TRUE(Covered()) << "Enter neither closed nor pressed the ad";
  ASSERT_TRUE(StepUntil([] { return CloseShown(); }, 5));
  EXPECT_EQ(Focused(), "AdCloseBtn");
  Input::InjectKey(Key::Return);
  Frames(1);
  EXPECT_FALSE(Covered());
  Frames(1);
  EXPECT_EQ(Focused(), "StartBtn") << "back on the menu";
}

TEST_F(AdKeysTest, TheHouseAdsNameNoNetwork) {
  MenuWithAdsLoaded();
  struct Case {
    const char* name;
    bool admob, vendor, audience, video;
  } cases[] = {{"vendor interstitial", false, true, false, false},
               {"admob video", true, false, false, true},
               {"audience video", false, false, true, true}};
  for (const Case& c : cases) {
    LoadScene("MainMenu");
    Seconds(2.2);
    if (c.video) {
      Rewarded(c.admob, c.vendor, c.audience);
      Click("watchVideoBtn");
      Click("watchYesBtn");
    } else {
      Interstitials(c.admob, c.vendor, c.audience);
      Ads().PanelAds();
    }
    Seconds(1);
    ASSERT_TRUE(Covered()) << c.name;
    for (Text* t : Find("HouseAd")->GetComponentsInChildren<Text>()) {
      for (const char* word : {"stand-in", "served", "AdMob", "admob", "vendor", "Audience", "Network"})
        EXPECT_EQ(t->text.find(word), std::string::npos)
            << c.name << ": '" << t->text << "' on " << t->gameObject().name;
    }
    EXPECT_EQ(TextOf("HouseAd/AdBadgeTxt"), "Ad") << "it says it is an ad, like the game's own";
    CloseAd();
  }
}

}  // namespace
}  // namespace rb::game::test
