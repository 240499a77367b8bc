// The ad facade in the real menu scene: start-up requests, the fallback order of interstitials, the
// loading panel and its bar, banners, the copy a later scene brings, and the game standing still while
// an ad covers the screen.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "game/ads/PanelAds_Call.h"

namespace rb::game::test {
namespace {

using sdk::ads::AdsRuntime;

// The flags are switched off before the first frame, yet the requests still go out: they decide
// which network may serve an ad, not which one loads.
TEST_F(AdsTest, Startup_InitialisesEveryNetworkRequestsAnInterstitialAndTheBannerWhateverTheFlags) {
  LoadScene("MainMenu");
  Interstitials(false, false, false);
  Frames(1);
  const auto& j = Rt().journal();
  // Gives an entry's position in the journal, or the journal's size when it is absent. Checking
  // that the last entry is present and that each one comes before the next therefore proves that
  // all of them are there.
  auto at = [&](const std::string& entry) { return std::find(j.begin(), j.end(), entry) - j.begin(); };
  const auto init = at("admob.initialize");
  const auto create = at("admob.interstitial.create " + Ads().AdmobInterstitialID);
  const auto load = at("admob.interstitial.load " + Ads().AdmobInterstitialID);
  const auto vendor = at("vendor.initialize " + Ads().VendorAdsID + " live");
  const auto banner = at("admob.banner.create " + Ads().AdmobBannerID + " 320x50 bottom");
  const auto bannerLoad = at("admob.banner.load " + Ads().AdmobBannerID);
  ASSERT_LT(bannerLoad, static_cast<long>(j.size()));
  EXPECT_LT(init, create);
  EXPECT_LT(create, load);
  EXPECT_LT(load, vendor);
  EXPECT_LT(vendor, banner);
  EXPECT_LT(banner, bannerLoad);

  // The slowest network needs 2.0 seconds to load, so after 2.2 every one has its ad.
  Seconds(2.2);
  EXPECT_TRUE(Ads().interstitial->IsLoaded());
  EXPECT_TRUE(sdk::ads::VendorAds::IsReady(Ads().myPlacementId));
  EXPECT_TRUE(BrantelAds::FBIns_Loaded);
  EXPECT_EQ(Rt().bannerCount(), 1u);
  EXPECT_TRUE(Active("AdsBanner/HouseBanner"));

  // Every network has an ad, none may serve: nothing at all happens.
  Ads().PanelAds();
  EXPECT_FALSE(LoadingPanelShown());
  Seconds(2);
  EXPECT_FALSE(Covered());
  EXPECT_EQ(Ads().loadingRoutines(), 0);
  EXPECT_EQ(Count("admob.interstitial.show"), 0);
  EXPECT_EQ(Count("vendor.show"), 0);
  EXPECT_EQ(Count("audience.interstitial.show"), 0);
}

TEST_F(AdsTest, AdmobLoaded_PanelAtOnceHiddenAfterTheDelayThenTheAdAndANewRequest) {
  MenuWithAdsLoaded();
  Interstitials(true, true, true);
  auto first = Ads().interstitial;
  Ads().PanelAds();
  const double shownAt = Time::time();
  EXPECT_TRUE(LoadingPanelShown());
  EXPECT_FALSE(Covered());
  // Stops just short of the 1.5 second delay, to show that the panel is still up and no ad has
  // come early.
  GameSeconds(1.45);
  EXPECT_TRUE(LoadingPanelShown());
  EXPECT_FALSE(Covered());
  // Frames, not game seconds: game time stands still once the ad is up.
  EXPECT_TRUE(StepUntil([] { return Covered(); }, 0.1));
  // The routine can only end on a frame, so the ad may come up to one frame of 1/60 second late.
  EXPECT_NEAR(Time::time() - shownAt, 1.5, 1.0 / 60 + 1e-6);
  EXPECT_FALSE(LoadingPanelShown());
  EXPECT_EQ(CoverNetwork(), "admob");
  EXPECT_FALSE(CoverIsVideo());
  EXPECT_EQ(Count("admob.interstitial.show"), 1);
  EXPECT_EQ(Count("vendor.show"), 0);
  // The next one is requested while this one is on screen.
  EXPECT_NE(Ads().interstitial, first);
  EXPECT_EQ(Count("admob.interstitial.load"), 2);
  EXPECT_EQ(Ads().interstitial->state(), sdk::ads::AdMobInterstitial::State::Loading);
}

// A ready vendor ad skips the delay: it covers the screen within the PanelAds call itself, with no
// routine started.
TEST_F(AdsTest, AdmobOff_VendorReady_ShownAtOnceWithoutThePanel) {
  MenuWithAdsLoaded();
  Interstitials(false, true, false);
  ASSERT_TRUE(Ads().interstitial->IsLoaded());
  Ads().PanelAds();
  EXPECT_FALSE(LoadingPanelShown());
  EXPECT_EQ(CoverNetwork(), "vendor");
  EXPECT_EQ(Ads().loadingRoutines(), 0);
  EXPECT_EQ(Count("admob.interstitial.show"), 0);
}

TEST_F(AdsTest, AudienceOnly_PanelThenTheAdAtTheDelayFlagClearedAndNothingOnASecondRequest) {
  MenuWithAdsLoaded();
  Interstitials(false, false, true);
  ASSERT_TRUE(BrantelAds::FBIns_Loaded);
  ASSERT_TRUE(FacebookInterstitial::Instance->isLoaded);
  Ads().PanelAds();
  EXPECT_TRUE(LoadingPanelShown());
  GameSeconds(1.45);
  EXPECT_TRUE(StepUntil([] { return Covered(); }, 0.1));
  EXPECT_FALSE(LoadingPanelShown());
  EXPECT_EQ(CoverNetwork(), "audience");
  EXPECT_FALSE(BrantelAds::FBIns_Loaded);
  EXPECT_FALSE(FacebookInterstitial::Instance->isLoaded);
  EXPECT_TRUE(Log::Contains("Interstitial Ad show!"));
  CloseAd();
  EXPECT_TRUE(Log::Contains("Interstitial ad did close."));
  EXPECT_EQ(Count("audience.interstitial.dispose"), 1);

  // The flag was cleared by the first show and nothing has loaded since, so this request finds no
  // network able to serve and does not even open the panel.
  Ads().PanelAds();
  EXPECT_FALSE(LoadingPanelShown());
  Seconds(3);
  EXPECT_FALSE(Covered());
  // No new Audience Network load in this scene.
  EXPECT_EQ(Count("audience.interstitial.load"), 1);
}

struct SecondCase {
  const char* name;
  double admobReload;    // seconds the new AdMob interstitial takes to load
  bool audienceEnabled;  // the Audience Network may serve
  const char* secondShows;
};

class AdsSecondRequest : public AdsTest, public ::testing::WithParamInterface<SecondCase> {};

// The requests come at 0 and 0.5 game seconds, so their routines end at 1.5 and 2.0. The second
// takes whatever is loaded at its own end, not what was loaded when it was asked for.
TEST_P(AdsSecondRequest, TwoRequestsWithinTheDelay_TheSecondDecidesAtItsEnd) {
  const SecondCase c = GetParam();
  MenuWithAdsLoaded();
  Interstitials(true, false, c.audienceEnabled);
  // Set after the start-up load is done, so it only affects the replacement requested when the
  // first ad shows. At 1 second it loads while that ad is still up, as closing takes 3; at 60 it
  // is still loading when the second routine ends.
  Net().admob.loadSeconds = c.admobReload;
  Ads().PanelAds();
  GameSeconds(0.5);
  Ads().PanelAds();
  EXPECT_EQ(Ads().loadingRoutines(), 2);
  GameSeconds(0.95);
  ASSERT_TRUE(StepUntil([] { return Covered(); }, 0.1));
  ASSERT_EQ(CoverNetwork(), "admob");
  EXPECT_EQ(Ads().loadingRoutines(), 1);
  // The first ad holds the game: the second routine waits out its last half second after the close.
  const double frozen = Time::time();
  ASSERT_TRUE(StepUntil([] { return Rt().closable(); }, 5));
  EXPECT_DOUBLE_EQ(Time::time(), frozen);
  EXPECT_EQ(Ads().loadingRoutines(), 1);
  CloseAd();
  // Half a game second is left of the second routine; 0.6 leaves room for the last frames.
  StepUntil([] { return Ads().loadingRoutines() == 0; }, 0.6);
  EXPECT_EQ(Ads().loadingRoutines(), 0);
  EXPECT_EQ(CoverNetwork(), c.secondShows);
  EXPECT_EQ(Count("admob.interstitial.show"), std::string(c.secondShows) == "admob" ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Ads, AdsSecondRequest,
                         ::testing::Values(SecondCase{"NewAdmobLoaded", 1.0, true, "admob"},
                                           SecondCase{"AudienceInstead", 60.0, true, "audience"},
                                           SecondCase{"Nothing", 60.0, false, "none"}),
                         [](const auto& p) { return std::string(p.param.name); });

// Each request creates a new banner and overwrites bannerView without destroying the old one. With
// the start-up banner that makes three, and destroying the current view leaves two on screen.
TEST_F(AdsTest, RequestBannerTwice_TwoBannersOnlyTheLaterReachable) {
  MenuWithAdsLoaded();
  ASSERT_EQ(Rt().bannerCount(), 1u);
  auto startup = Ads().bannerView;
  Ads().RequestBanner();
  auto second = Ads().bannerView;
  Ads().RequestBanner();
  EXPECT_NE(Ads().bannerView, second);
  Seconds(1.1);
  EXPECT_EQ(Count("admob.banner.create"), 3);
  EXPECT_EQ(Count("admob.banner.destroy"), 0);
  EXPECT_EQ(Rt().bannerCount(), 3u);
  // The menu's HideBanner path: only the view in bannerView goes.
  Ads().bannerView->Destroy();
  Frames(1);
  EXPECT_EQ(Rt().bannerCount(), 2u);
  EXPECT_TRUE(startup->onScreen());
  EXPECT_TRUE(second->onScreen());
}

TEST_F(AdsTest, LoadingBar_FillsOverTheDelayAndIsEmptyWhenThePanelHides) {
  MenuWithAdsLoaded();
  Interstitials(true, false, false);
  Ads().PanelAds();
  auto* bar = ComponentOf<AdLoadingBar>("AdLoadingPanel/LoadingAdPanel");
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->Isloading);
  EXPECT_FLOAT_EQ(bar->LoadingImg->fillAmount(), 0);
  GameSeconds(0.75);
  // The fill is the time passed over the 1.5 second delay: 0.75 gives 0.5, and 1.25 gives 5/6. The
  // further 0.3 passes the end, where panel and bar are reset.
  EXPECT_NEAR(bar->LoadingImg->fillAmount(), 0.5f, 0.02f);
  GameSeconds(0.5);
  EXPECT_NEAR(bar->LoadingImg->fillAmount(), 5.0f / 6.0f, 0.02f);
  GameSeconds(0.3);
  EXPECT_FALSE(LoadingPanelShown());
  EXPECT_FALSE(bar->Isloading);
  EXPECT_FLOAT_EQ(bar->LoadingImg->fillAmount(), 0);
}

TEST_F(AdsTest, LoadingBar_EmptiesTheMomentItIsFull) {
  MenuWithAdsLoaded();
  GameObject* holder = Find("AdLoadingPanel");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->GetComponent<AdLoadingBar>(), nullptr);  // the bar lives on the holder's first child
  // The panel is switched on directly, without PanelAds, so no routine hides it and the bar has to
  // empty by itself.
  GameObject* panel = &holder->transform().GetChild(0)->gameObject();
  panel->SetActive(true);
  auto* bar = panel->GetComponent<AdLoadingBar>();
  ASSERT_NE(bar, nullptr);
  AdLoadingBar::delay = 0.5f;
  Frames(1);
  float last = 0;
  bool emptied = false;
  // Half a second is about 30 frames at 1/60, so 40 is enough to see the drop. last keeps the
  // highest fill before it, which must be nearly full for the drop to count as the end.
  for (int i = 0; i < 40 && !emptied; ++i) {
    Frames(1);
    const float f = bar->LoadingImg->fillAmount();
    emptied = f < last;
    if (!emptied) last = f;
  }
  EXPECT_TRUE(emptied);
  EXPECT_GT(last, 0.9f);
  EXPECT_FLOAT_EQ(bar->LoadingImg->fillAmount(), 0);
  EXPECT_FALSE(bar->Isloading);
  Frames(5);
  EXPECT_FLOAT_EQ(bar->LoadingImg->fillAmount(), 0);  // it stays empty until shown again
}

TEST_F(AdsTest, SecondFacade_LeavesInstanceUnchangedAndRemovesItself) {
  LoadScene("MainMenu");
  Frames(2);
  BrantelAds* first = BrantelAds::Instance.get();
  ASSERT_NE(first, nullptr);
  // The value differs from the one a fresh facade would show if the later scene's copy had taken
  // over, which is checked below along with the single initialisation of each network.
  first->VendorAds = false;  // a choice made at run time stays with the surviving facade
  LoadScene("GamePlay");
  Frames(2);
  EXPECT_EQ(BrantelAds::Instance.get(), first);
  EXPECT_EQ(FindObjectsOfType<BrantelAds>().size(), 1u);
  EXPECT_FALSE(first->VendorAds);
  EXPECT_EQ(Count("admob.initialize"), 1);
  EXPECT_EQ(Count("vendor.initialize"), 1);
  // The survivor lives in the scene that outlasts loads.
  EXPECT_TRUE(first->gameObject().scene()->isPersistent());
}

TEST_F(AdsTest, MissingHolder_NoPanelButTheAdStillComesAfterTheDelay) {
  MenuWithAdsLoaded();
  Interstitials(true, false, false);
  // Without the holder there is no panel to show, but the delay still runs in full before the ad
  // appears.
  Destroy(*Find("AdLoadingPanel"));
  Frames(1);
  Ads().PanelAds();
  GameSeconds(1.45);
  EXPECT_FALSE(Covered());
  StepUntil([] { return Covered(); }, 0.1);
  EXPECT_EQ(CoverNetwork(), "admob");
}

TEST_F(AdsTest, AudienceComponentGone_TheRoutineShowsNothingAndClearsTheFlag) {
  MenuWithAdsLoaded();
  Interstitials(false, false, true);
  ASSERT_TRUE(BrantelAds::FBIns_Loaded);
  Ads().PanelAds();
  // Destroyed after the request, so the routine is already waiting and finds the component gone
  // only at its end. It must still clear the flag, or later requests would count on an ad that
  // nobody can show.
  Destroy(*Find("FacebookInterstitial"));
  GameSeconds(1.6);
  EXPECT_FALSE(Covered());
  EXPECT_FALSE(BrantelAds::FBIns_Loaded);
  EXPECT_FALSE(Log::Contains("Interstitial Ad show!"));
}

TEST_F(AdsTest, PanelAdsCall_AsksHalfAGameSecondAfterItsPanelShows) {
  MenuWithAdsLoaded();
  Interstitials(false, true, false);
  GameObject& panel = SceneManager::GetActiveScene().CreateObject("SomePanel");
  // Inactive while the component is added, so that the half second starts from the SetActive(true)
  // below and not from the creation.
  panel.SetActive(false);
  panel.AddComponent<PanelAds_Call>();
  panel.SetActive(true);
  GameSeconds(0.45);
  EXPECT_FALSE(Covered());
  StepUntil([] { return Covered(); }, 0.1);
  EXPECT_EQ(CoverNetwork(), "vendor");
}

TEST_F(AdsTest, PausedGame_TheLoadingRoutineWaitsForTheTimeScale) {
  MenuWithAdsLoaded();
  Interstitials(true, false, false);
  Ads().PanelAds();
  Time::setTimeScale(0);
  // Twice the delay passes in real time with the time scale at 0, and none of it counts: almost
  // the full 1.5 seconds are still needed afterwards.
  Seconds(3);
  EXPECT_TRUE(LoadingPanelShown());
  EXPECT_FALSE(Covered());
  Time::setTimeScale(1);
  GameSeconds(1.45);
  StepUntil([] { return Covered(); }, 0.1);
  EXPECT_EQ(CoverNetwork(), "admob");
}

// Counts frames through Update and delayed calls through Fire, to show that both stop under an ad.
// Invoke finds Fire by its name, so the method must be listed in the invoke table.
class Ticker : public Component {
  RB_COMPONENT(Ticker)
 public:
  int updates = 0, fired = 0;
  void Update() override { ++updates; }
  void Fire() { ++fired; }
  RB_INVOKE_TABLE(Ticker, Component, RB_METHOD(Ticker, Fire))
};

TEST_F(AdsTest, AdOnScreen_TheGameStandsStillUntilItIsClosed) {
  MenuWithAdsLoaded();
  Interstitials(false, true, false);
  auto& t = SceneManager::GetActiveScene().CreateObject("Ticker").AddComponent<Ticker>();
  Frames(1);
  // Due in half a game second; the vendor ad covers the screen at once, so the call is still
  // pending when the game stops.
  t.Invoke("Fire", 0.5f);
  Ads().PanelAds();
  ASSERT_TRUE(Covered());
  EXPECT_TRUE(engine->suspended());
  const double time = Time::time();
  const int updates = t.updates;
  Seconds(2);
  EXPECT_DOUBLE_EQ(Time::time(), time);
  EXPECT_EQ(t.updates, updates);
  EXPECT_EQ(t.fired, 0);
  // The interstitial cannot be closed before its 3 seconds.
  EXPECT_FALSE(Active("HouseAd/AdCloseBtn"));
  EXPECT_FALSE(TryClick("HouseAd/AdCloseBtn").ok);
  CloseAd();
  EXPECT_FALSE(engine->suspended());
  // CloseAd runs one more frame after the click, which is enough for Update to be called again.
  EXPECT_GT(t.updates, updates);
  // The wait resumes where it stopped: about half a second of game time after the close, Fire runs
  // exactly once.
  GameSeconds(0.55);
  EXPECT_EQ(t.fired, 1);
}

TEST_F(AdsTest, AdOnScreen_ItsScreenCatchesThePointerBeforeTheMenu) {
  MenuWithAdsLoaded();
  Interstitials(false, true, false);
  Ads().PanelAds();
  // The settings button is still in the scene but lies under the ad's screen, so the click must
  // not reach it and its panel stays shut.
  ClickResult r = TryClick("settingsBtn");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(Active("SettingsPanel"));
}

TEST_F(AdsTest, FailedInterstitialLoad_IsNotRetriedAndTheOtherNetworksServe) {
  // Set before the scene loads, because the only interstitial request goes out at start-up.
  Net().admob.fillRate = 0;
  LoadScene("MainMenu");
  Seconds(2.2);
  EXPECT_EQ(Ads().interstitial->state(), sdk::ads::AdMobInterstitial::State::Failed);
  // Well past the 1 second load time, so a retry would show up as a second load in the journal.
  Seconds(5);
  EXPECT_EQ(Count("admob.interstitial.load"), 1);
  // AdMob is allowed but has no ad, so the request passes on to the vendor, whose ad was loaded
  // after 1.5 seconds.
  Interstitials(true, true, false);
  Ads().PanelAds();
  EXPECT_EQ(CoverNetwork(), "vendor");
}

}  // namespace
}  // namespace rb::game::test
