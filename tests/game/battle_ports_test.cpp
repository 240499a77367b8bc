// The battle and its interface through their ports: the interface's buttons ask the match controller
// (leaving for the menu or the garage, playing again, the objective read), which navigates and shows
// the panels' ads; the match controller shows what happened through the interface's port. Driven by
// the real battle scene, its buttons pressed like a player presses them.
#include "battle_fixture.h"
#include "game/ads/BrantelAds.h"
#include "game/menus/MainMenuController.h"
#include "sdk/ads/Ads.h"

namespace rb::game::test {
namespace {

class BattlePortsTest : public BattleTest {
 protected:
  bool adsFill() override { return true; }
  static sdk::ads::AdsRuntime& Rt() { return sdk::ads::AdsRuntime::Get(); }
  static int Banners() { return Rt().Count("admob.banner.load"); }
  // The arena battle with its objective panel read, the ad networks' first loads done.
  void ArenaBattle() {
    SetInt(GC::FirstTimePlayedKey, 1);
    LoadBattle(0, 1);
    Seconds(2.2);
    PressOk();
  }
};

TEST_F(BattlePortsTest, TheInterfacesButtonsLeaveOrPlayAgainThroughTheBattle) {
  struct Case {
    const char* panel;   // how the panel is brought up: "pause" or "gameover"
    const char* button;  // pressed on it
    const char* scene;   // loaded after the press
    bool banner;         // the menu's banner asked for
    int garageClicked;
  };
  const Case cases[] = {
      {"pause", "PauseCanvas/GPHomeBtn", kMainMenuScene, true, 0},
      {"gameover", "UiController/GOHomeBtn", kMainMenuScene, true, 0},
      {"gameover", "UiController/GOGaragetn", kMainMenuScene, false, 1},
      {"pause", "PauseCanvas/GPRestartBtn", kGamePlayScene, false, 0},
      {"gameover", "UiController/GORestartBtn", kGamePlayScene, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    SetInt(GC::GarageClicked, 0);
    ArenaBattle();
    if (std::string(c.panel) == "pause") {
      Click("UiController/pauseBtn");
    } else {
      Gc().ShowGOPanel();
    }
    const int banners = Banners();
    Click(c.button);
    EXPECT_EQ(Int(GC::GarageClicked), c.garageClicked) << "the menu opens on the garage";
    Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), c.scene);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Banners() - banners, c.banner ? 1 : 0);
    if (std::string(c.scene) == kGamePlayScene) {
      ASSERT_TRUE(UiController::instance);
      EXPECT_FALSE(Ui().isPlayerOnce) << "a new battle, its objective not read yet";
    } else {
      EXPECT_NE(MainMenuController::instance.get(), nullptr);
    }
  }
}

TEST_F(BattlePortsTest, TheEndPanelsAndThePauseBringAnInterstitialASecondLater) {
  ArenaBattle();
  ASSERT_FALSE(Rt().covering());
  Gc().ShowGOPanel();
  EXPECT_TRUE(Active("UiController/GameOverPanel"));
  EXPECT_TRUE(Gc().IsInvoking("AdsCall")) << "the battle's flow asks for the ad, not the interface";
  EXPECT_FALSE(Ui().IsInvoking());
  GameSeconds(0.9);
  EXPECT_FALSE(Rt().covering());
  EXPECT_TRUE(StepUntil([] { return Rt().covering(); }, 3)) << "the interstitial after the game-over panel";
}

TEST_F(BattlePortsTest, AnInterfaceWhoseBattleIsGoneAsksNothing) {
  ArenaBattle();
  Click("UiController/pauseBtn");
  Destroy(Gc());
  Frames(1);
  ASSERT_EQ(GameController::instance.get(), nullptr);
  Click("PauseCanvas/GPHomeBtn");
  Frames(2);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), kGamePlayScene) << "nothing to leave through";
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace rb::game::test
