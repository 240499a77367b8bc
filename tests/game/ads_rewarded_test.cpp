// Rewarded videos through the real buttons: coins in the menu, the revival in battle, per network and
// flag, the AdMob companion, handlers of components gone with their scene, failed loads.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "battle_fixture.h"
#include "game/ads/AdmobRewaredVideo.h"
#include "game/menus/MainMenuController.h"

namespace rb::game::test {
namespace {

// Requests that find no video are counted by this exact text, so it has to change together with
// the message the game logs.
constexpr const char* kNotLoaded = "Rewarded video is not loaded, please check back after few seconds.";

// The menu's offer: the watch-video button, then the dialog's yes.
class RewardedMenuTest : public AdsTest {
 protected:
  // Expects nothing of the outcome itself, so it serves equally for requests that put a video on
  // screen and for those that find none. Callers read the cover straight after it returns, without
  // stepping frames of their own.
  void AskForVideo() {
    Click("watchVideoBtn");
    Click("watchYesBtn");
  }
};

TEST_F(RewardedMenuTest, AdmobVideoWatched_ExactlyTheVideosCoinsAndNoRevival) {
  MenuWithAdsLoaded();
  // With all three flags up it is AdMob's video that must come on, so the test also pins which
  // network is asked first.
  Rewarded(true, true, true);
  const int before = Coins();
  AskForVideo();
  EXPECT_EQ(CoverNetwork(), "admob");
  EXPECT_TRUE(CoverIsVideo());
  EXPECT_TRUE(Log::Contains("Admob rewarded shown"));
  WatchVideo();
  EXPECT_EQ(Coins(), before + 100);
  // There is no match controller in the menu, so the reward can only go to the coins.
  EXPECT_EQ(GameController::instance.get(), nullptr);
  // The events in the network's order, each on the main loop.
  EXPECT_TRUE(Log::Contains("HandleRewardBasedVideoOpened event received"));
  EXPECT_TRUE(Log::Contains("HandleRewardBasedVideoStarted event received"));
  EXPECT_TRUE(Log::Contains("HandleRewardBasedVideoClosed event received"));
  // Two more seconds give a late second grant the time to show: the total has to stay at before +
  // 100, not reach before + 200.
  Seconds(2);
  EXPECT_EQ(Coins(), before + 100);
}

// The arena-unlock panel's offer for a locked arena: WATCH VIDEO plays the video at once, and the
// panel's own counter shows the coins it earned.
TEST_F(RewardedMenuTest, TheLockedArenasWatchVideoPlaysAVideoForCoins) {
  // The flags are left as the component has them, since this test is about the way to the video
  // and not about the network.
  MenuWithAdsLoaded();
  Click("LevelsBtn");
  Frames(1);
  Click("ArenaUnlockBtn");
  Frames(1);
  // Read after the panel is open, so the difference below is the video's alone.
  const int before = Coins();
  Click("ArenaUnlockPanel/ArenaBtn_3");
  Click("ArenaUnlockPanel/WatchVideoPanel/watchBtn");
  EXPECT_FALSE(MainMenuController::instance->WatchVideoPanel->activeSelf()) << "no second offer";
  WatchVideo();
  Frames(1);
  EXPECT_EQ(Coins(), before + 100);
  EXPECT_EQ(TextOf("ArenaUnlockPanel/CoinCounter/CoinsTxt"), ToString(before + 100));
}

TEST_F(RewardedMenuTest, AdmobVideoClosedEarly_GrantsNothing) {
  MenuWithAdsLoaded();
  Rewarded(true, false, false);
  const int before = Coins();
  AskForVideo();
  // Five seconds in is short of the video's end. The closed event still arrives, which shows that
  // with AdMob closing alone pays nothing.
  Seconds(5);
  CloseAd();
  EXPECT_EQ(Coins(), before);
  EXPECT_TRUE(Log::Contains("HandleRewardBasedVideoClosed event received"));
}

TEST_F(RewardedMenuTest, TwoRequestsWithOnlyAdmob_TheSecondFindsNothingLoaded) {
  MenuWithAdsLoaded();
  Rewarded(true, false, false);
  AskForVideo();
  WatchVideo();
  // Already holds the first video's 100 coins; the second request has to leave this figure as it
  // is.
  const int after = Coins();
  AskForVideo();
  EXPECT_FALSE(Covered());
  EXPECT_EQ(LogCount(kNotLoaded), 1);
  EXPECT_EQ(Count("admob.rewarded.load"), 1);  // not reloaded after a show
  EXPECT_EQ(Coins(), after);
}

TEST_F(RewardedMenuTest, AllFlagsFalse_EveryRequestLogsNotLoadedAndGrantsNothing) {
  MenuWithAdsLoaded();
  // The flags alone rule the networks out here, whatever has been loaded.
  Rewarded(false, false, false);
  const int before = Coins();
  // Two requests in a row must log two messages, so a refusal neither goes silent nor blocks the
  // next one.
  AskForVideo();
  AskForVideo();
  Seconds(1);
  EXPECT_FALSE(Covered());
  EXPECT_EQ(LogCount(kNotLoaded), 2);
  EXPECT_EQ(Coins(), before);
}

// Unlike AdMob, this network's reward hangs on the close and not on the end: two seconds of video
// still pay the full 100, even though the log says that it was not validated.
TEST_F(RewardedMenuTest, AudienceVideoClosedBeforeItsEnd_StillGrantsAndIsDisposed) {
  MenuWithAdsLoaded();
  Rewarded(false, false, true);
  ASSERT_TRUE(Video().isLoaded);
  const int before = Coins();
  AskForVideo();
  EXPECT_EQ(CoverNetwork(), "audience");
  // The flag drops as soon as the video is shown, before it is closed, so a spent video is not
  // taken for a loaded one.
  EXPECT_FALSE(Video().isLoaded);
  EXPECT_TRUE(Log::Contains("Facebook rewarded shown"));
  Seconds(2);
  CloseAd();
  EXPECT_EQ(Coins(), before + 100);
  EXPECT_TRUE(Log::Contains("Rewarded video ad did close."));
  EXPECT_TRUE(Log::Contains("Rewarded video ad not validated, or no response from server"));
  EXPECT_EQ(Video().rewardedVideoAd->state(), sdk::ads::AudienceAd::State::Disposed);
}

TEST_F(RewardedMenuTest, AudienceVideoWatched_ValidatedAndGrantedOnce) {
  MenuWithAdsLoaded();
  Rewarded(false, false, true);
  const int before = Coins();
  AskForVideo();
  WatchVideo();
  // A video watched through is validated as well as closed, and the two together may add only one
  // 100.
  EXPECT_EQ(Coins(), before + 100);
  EXPECT_TRUE(Log::Contains("Rewarded video ad validated by server"));
  EXPECT_TRUE(Log::Contains("RewardedVideo ad logged impression."));
}

TEST_F(RewardedMenuTest, SceneReloads_OneEarnedVideoGrantsOneReward) {
  LoadScene("MainMenu");
  Frames(2);
  LoadScene("MainMenu");
  Frames(2);
  LoadScene("MainMenu");
  Seconds(2.2);
  // The network's video object is shared and outlives the scenes. Had the two earlier menus left
  // their handlers on it, there would be three listeners here and one video could pay 300.
  auto video = sdk::ads::AdMobRewardedVideo::Shared();
  // Only the live component's seven handlers sit on the network's single object.
  EXPECT_EQ(video->rewarded.listenerCount(), 1u);
  EXPECT_EQ(video->closed.listenerCount(), 1u);
  Rewarded(true, false, false);
  const int before = Coins();
  AskForVideo();
  WatchVideo();
  EXPECT_EQ(Coins(), before + 100);
  EXPECT_EQ(LogCount("HandleRewardBasedVideoClosed event received"), 1);
}

TEST_F(RewardedMenuTest, BothComponentsStarted_EveryEventReachesBothAndTheRewardIsGrantedOnce) {
  LoadScene("MainMenu");
  Scene& s = SceneManager::GetActiveScene();
  Text& msg = ui::MakeText(s, nullptr, "VendorVideoMsg", ui::Rect::Centered({}, {300, 40}), "");
  // Added before time runs on, so that it is listening when the load completes. Both components
  // hear the same shared video.
  auto& companion = s.CreateObject("AdmobRewaredVideo").AddComponent<AdmobRewaredVideo>();
  companion.VendorVideoMsg = &msg;
  Seconds(2.2);
  // One line from each component; the closed event below is counted in the same way.
  EXPECT_EQ(LogCount("HandleRewardBasedVideoLoaded event received"), 2);
  Rewarded(true, false, false);
  const int before = Coins();
  AskForVideo();
  WatchVideo();
  EXPECT_EQ(Coins(), before + 100);
  EXPECT_EQ(msg.text, "Video Completed");
  EXPECT_EQ(LogCount("HandleRewardBasedVideoClosed event received"), 2);
  // Two components share the app id, yet the network may be initialised only once for it.
  EXPECT_EQ(Count("admob.initialize " + Video().AdmobAppId), 1);
}

TEST_F(RewardedMenuTest, FailedLoad_LoggedWithTheNetworksMessageAndNotRetried) {
  // Set before the scene loads, because its components ask for their videos as they start; a later
  // change would miss that load.
  Net().admob.fillRate = 0;
  Net().admob.noFillError = "No ad to show.";
  Net().audience.fillRate = 0;
  Net().audience.noFillError = "No fill";
  LoadScene("MainMenu");
  Seconds(2.2);
  EXPECT_EQ(LogCount("HandleRewardBasedVideoFailedToLoad event received with message: No ad to show."), 1);
  EXPECT_EQ(LogCount("RewardedVideo ad failed to load with error: No fill"), 1);
  Seconds(10);
  EXPECT_EQ(Count("admob.rewarded.load"), 1);
  EXPECT_EQ(Count("audience.rewarded.load"), 1);
  // Two networks are allowed and neither has a video, but the player's single request gives one
  // message, not one per network.
  Rewarded(true, false, true);
  AskForVideo();
  EXPECT_EQ(LogCount(kNotLoaded), 1);
}

// The battle: the game-over panel's revive button.
class RewardedBattleTest : public BattleTest {
 protected:
  bool adsFill() override { return true; }
  // The base goes first; the length set after it must match the 15 seconds that Play waits for.
  void SetUp() override {
    BattleTest::SetUp();
    sdk::ads::AdsSettings::Current().videoSeconds = 15;
  }
  // A battle in arena mode, its game-over panel up once every network has its video.
  void GameOver() {
    LoadBattle(0, 1);
    Seconds(2.2);
    Gc().ShowGOPanel();
  }
  static sdk::ads::AdsRuntime& Rt() { return sdk::ads::AdsRuntime::Get(); }
  // Needs an ad on screen. With false it closes the ad as soon as it can, but waits only a second
  // for the close button, so callers let some time run first. A failed assertion leaves just this
  // helper, not the test that called it.
  void Play(bool toTheEnd) {
    ASSERT_TRUE(Rt().covering());
    if (toTheEnd) {
      // The limit of 20 leaves five seconds over the video's 15.
      ASSERT_TRUE(StepUntil([] { return Rt().coverSeconds() >= 15; }, 20));
    }
    ASSERT_TRUE(StepUntil([] { return Active("HouseAd/AdCloseBtn"); }, 1));
    Click("HouseAd/AdCloseBtn");
    Frames(1);
  }
};

TEST_F(RewardedBattleTest, VendorVideoFinished_RevivesThePlayer) {
  GameOver();
  RewardedVideo::Instance->AdmobRewarded = false;
  RewardedVideo::Instance->VendorRewarded = true;
  Click("UiController/GOReviveBtn");
  EXPECT_EQ(sdk::ads::NetworkName(Rt().cover()->network), std::string("vendor"));
  EXPECT_TRUE(Log::Contains("Vendor rewarded shown"));
  EXPECT_FALSE(Active("UiController/GOReviveBtn"));  // once per scene
  Play(true);
  EXPECT_FALSE(Active("UiController/GameOverPanel"));
  // The mirror of the menu's case: with no menu controller about, the reward has to be the
  // revival.
  EXPECT_EQ(MainMenuController::instance.get(), nullptr);
}

TEST_F(RewardedBattleTest, VendorVideoSkipped_NothingHappens) {
  GameOver();
  RewardedVideo::Instance->AdmobRewarded = false;
  RewardedVideo::Instance->VendorRewarded = true;
  Click("UiController/GOReviveBtn");
  Seconds(3);
  Play(false);
  EXPECT_TRUE(Active("UiController/GameOverPanel"));
}

TEST_F(RewardedBattleTest, AudienceVideoClosedEarly_StillRevives) {
  GameOver();
  RewardedVideo::Instance->AdmobRewarded = false;
  // Cleared along with AdMob's flag, so neither of them can take the request before the audience
  // network.
  RewardedVideo::Instance->VendorRewarded = false;
  RewardedVideo::Instance->FB_Rewarded = true;
  Click("UiController/GOReviveBtn");
  Seconds(1);
  Play(false);
  EXPECT_FALSE(Active("UiController/GameOverPanel"));
}

}  // namespace
}  // namespace rb::game::test
