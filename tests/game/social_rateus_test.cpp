// The battle's rate-us panel through its real buttons, and the menu's rate, privacy and more-games
// link buttons. Headless runs log the addresses they would open.
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "game/hud/MySoundManager.h"
#include "game/menus/GameSettings.h"
#include "game/social/RateUs_Panel.h"

namespace rb::game::test {
namespace {

// Wins a battle level with the review flag unset, so that the rate-us panel appears, then presses
// its stars, submit and close buttons. The outcome is read from the star colours, the stored flag,
// the logged addresses and the panel that is active. Submit and close both set the flag, but
// submit hands over to the complete panel after a short delay in game time, while close does so at
// once. The last test leaves the battle and presses the link buttons of the menu's settings panel.
class RateUsTest : public BattleTest {
 protected:
  // A won level other than the first, never answered: the panel comes instead of the complete panel.
  void ShowPanel() {
    // 0 stands for not answered; submit and close store 1.
    SetInt(GC::ReviewedKey, 0);
    LoadBattle(0, 1);
    Frames(1);
    Gc().LevelComplete();
    ASSERT_TRUE(Active("UiController/RateUSPanel"));
    Frames(1);  // its first frame binds close and submit
  }
  // Looked up afresh on each call, so a reloaded battle leaves no stale reference, but
  // dereferenced unchecked: a battle scene must be loaded.
  static RateUs_Panel& Panel() { return *ComponentOf<RateUs_Panel>("UiController/RateUSPanel"); }
  // One entry per star in button order. White() asks the same for white, so the two together rule
  // out a third colour.
  static std::vector<bool> Yellow() {
    std::vector<bool> out;
    for (const auto& b : Panel().starButtons)
      out.push_back(b->GetComponent<Image>()->color == Color::Yellow());
    return out;
  }
  static std::vector<bool> White() {
    std::vector<bool> out;
    for (const auto& b : Panel().starButtons)
      out.push_back(b->GetComponent<Image>()->color == Color::White());
    return out;
  }
  static int Opened(const std::string& url) {
    int n = 0;
    for (const auto& l : Log::History()) n += l.text == "Opening URL: " + url;
    return n;
  }
  // A failed assertion ends only this helper: the press is reported as failed, but the calling
  // test runs on.
  static void Star(int n) { ASSERT_TRUE(ui::PressButton(Concat("RateUSPanel/Star_", n)).ok); }
};

TEST_F(RateUsTest, ThreeThenFive_AllFiveYellow) {
  ShowPanel();
  ASSERT_EQ(Panel().starButtons.size(), 5u);
  EXPECT_FALSE(Panel().submitbtn->interactable);
  Star(3);
  EXPECT_EQ(Yellow(), (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(White(), (std::vector<bool>{false, false, false, true, true}));
  EXPECT_TRUE(Panel().submitbtn->interactable);
  // Star 4 is never pressed itself, so the choice has to colour every star up to the chosen one.
  Star(5);
  EXPECT_EQ(Panel().stars, 5);
  EXPECT_EQ(Yellow(), (std::vector<bool>(5, true)));
}

TEST_F(RateUsTest, FiveThenTwo_OnlyTheFirstTwoYellow) {
  ShowPanel();
  Star(5);
  // Going down from 5 to 2 must turn stars 3 to 5 white again, so colouring only up to the new
  // choice would not be enough.
  Star(2);
  EXPECT_EQ(Panel().stars, 2);
  EXPECT_EQ(Yellow(), (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(White(), (std::vector<bool>{false, false, true, true, true}));
}

// A stars value of 0 means that no star is pressed before submit.
struct SubmitCase {
  int stars;
  bool opensStore;
  int framesUntilPanel;  // 0.009 s and 0.006 s are both inside the next 1/60 s frame
};
class RateUsSubmit : public RateUsTest, public ::testing::WithParamInterface<SubmitCase> {};

TEST_P(RateUsSubmit, StoreForFourOrFive_FlagAlways_CompletePanelAfterTheDelay) {
  const SubmitCase c = GetParam();
  ShowPanel();
  if (c.stars > 0) Star(c.stars);
  Panel().submitbtn->interactable = true;  // without a star only the scene editor could allow this
  Click("RateUSPanel/submitbtn");
  const std::string store = GameSettings::Get().ProductPageUrl();
  // No frame has run since the press, so the store page and the flag belong to the press itself;
  // only the change of panels waits.
  EXPECT_EQ(Opened(store), c.opensStore ? 1 : 0);
  EXPECT_EQ(Int(GC::ReviewedKey), 1);
  EXPECT_TRUE(Panel().IsInvoking("panelactive"));
  EXPECT_TRUE(Active("UiController/RateUSPanel"));
  EXPECT_FALSE(Active("UiController/GameCompletePanel"));
  Frames(c.framesUntilPanel);
  EXPECT_FALSE(Active("UiController/RateUSPanel"));
  EXPECT_TRUE(Active("UiController/GameCompletePanel"));
}

// 4 and 3 are the two sides of the limit for opening the store.
INSTANTIATE_TEST_SUITE_P(Social, RateUsSubmit,
                         ::testing::Values(SubmitCase{5, true, 1}, SubmitCase{4, true, 1},
                                           SubmitCase{3, false, 1}, SubmitCase{1, false, 1},
                                           SubmitCase{0, false, 1}));

TEST_F(RateUsTest, SubmitDelays_NineAndSixThousandthsOfAGameSecond) {
  ShowPanel();
  Star(4);
  Time::setTimeScale(0.5f);  // a frame of 1/60 s is 1/120 s of game time: 0.009 s takes two, 0.006 s one
  Click("RateUSPanel/submitbtn");
  Frames(1);
  EXPECT_TRUE(Active("UiController/RateUSPanel"));
  Frames(1);
  EXPECT_FALSE(Active("UiController/RateUSPanel"));
  // Full speed again, so that the reload and the panel's first frame are not run at half step.
  Time::setTimeScale(1);

  LoadBattle(0, 1);
  // The first submit stored 1, so the flag is cleared before the level is won again; otherwise the
  // panel would not be offered a second time.
  SetInt(GC::ReviewedKey, 0);
  Frames(1);
  Gc().LevelComplete();
  Frames(1);
  Star(2);
  Time::setTimeScale(0.5f);
  Click("RateUSPanel/submitbtn");
  // One frame is about 0.0083 s of game time, already past 0.006 s, whereas the four-star run
  // above was still short of its 0.009 s here.
  Frames(1);
  EXPECT_FALSE(Active("UiController/RateUSPanel"));
  EXPECT_TRUE(Active("UiController/GameCompletePanel"));
}

TEST_F(RateUsTest, Close_FlagClickAndTheCompletePanelAtOnce) {
  ShowPanel();
  // The panels' own sounds go silent, so the effects channel shows what the close itself asked for.
  auto* sm = MySoundManager::instance.get();
  ASSERT_NE(sm, nullptr);
  *sm->ClipFor(SoundType::Popup_Panel) = nullptr;
  *sm->ClipFor(SoundType::gameComplete) = nullptr;
  AudioSource* effects = sm->ChannelFor(SoundType::btn_click);
  ASSERT_NE(effects, nullptr);
  // Makes sure the click is not on the channel beforehand, so that finding it after the press
  // proves the close put it there. An empty channel passes too.
  EXPECT_FALSE(effects->clip && effects->clip == sm->btnClickSound);
  Click("RateUSPanel/closeBtn");
  EXPECT_EQ(Int(GC::ReviewedKey), 1);
  EXPECT_EQ(effects->clip, sm->btnClickSound);
  EXPECT_TRUE(effects->isPlaying());
  EXPECT_FALSE(Active("UiController/RateUSPanel"));
  EXPECT_TRUE(Active("UiController/GameCompletePanel"));
  EXPECT_EQ(Opened(GameSettings::Get().ProductPageUrl()), 0);
}

TEST_F(RateUsTest, OfferedOnlyUntilAnswered) {
  ShowPanel();
  Star(2);
  Click("RateUSPanel/submitbtn");
  // Lets the delayed change of panels run before the next battle is loaded.
  Frames(1);
  // Again a level other than the first, so the stored answer is what keeps the panel away.
  LoadBattle(0, 2);
  Frames(1);
  Gc().LevelComplete();
  EXPECT_FALSE(Active("UiController/RateUSPanel"));
  EXPECT_TRUE(Active("UiController/GameCompletePanel"));
}

// The settings panel's link buttons in the menu.
class LinksTest : public GameFixture {};

TEST_F(LinksTest, RatePrivacyAndMoreGames_OpenTheirAddressesLoggedWhenHeadless) {
  SetInt(GC::FirstTimePlayedKey, 1);
  LoadScene("MainMenu");
  Frames(1);
  Click("settingsBtn");
  Frames(1);
  const GameSettings& gs = GameSettings::Get();
  // Emptied after the settings panel is open, so only lines logged from the three presses on can
  // enter the list.
  Log::ClearHistory();
  Click("SettingsPanel/RateUs");
  Click("SettingsPanel/PrivacyPolicy");
  Click("SettingsPanel/MoreGames");
  std::vector<std::string> opened;
  // rfind at position 0 tests for a leading prefix, and substr(13) cuts its 13 characters, leaving
  // the bare address.
  for (const auto& l : Log::History())
    if (l.text.rfind("Opening URL: ", 0) == 0) opened.push_back(l.text.substr(13));
  // Compared as one list, so a swapped, missing or doubled address fails.
  EXPECT_EQ(opened, (std::vector<std::string>{
                        "https://" + gs.storeHost + "/store/apps/details?id=" + gs.applicationIdentifier,
                        "https://" + gs.privacyHost + "/privacy-policy/",
                        "https://" + gs.storeHost + "/store/apps/developer?id=Iron+Bumper+Games"}));
}

}  // namespace
}  // namespace rb::game::test
