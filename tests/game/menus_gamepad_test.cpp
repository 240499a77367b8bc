// A gamepad alone (SDL's virtual controller): the main menu, the mode selection, the garage and a
// battle's game-over panel, each reached with the d-pad, its main action pressed with A, and left
// again with B.
#include <memory>

#include "game/cars/HealthManager.h"
#include "game/cars/PlayerController.h"
#include "game/hud/UiController.h"
#include "game/menus/MenuBackKey.h"
#include "menus_fixture.h"
#include "support/KeyPilot.h"
#include "support/VirtualPad.h"

namespace rb::game::test {
namespace {

using rb::test::KeyPilot;
using rb::test::VirtualPad;

class GamepadPathTest : public MenuSceneTest {
 protected:
  bool gamepads() override { return true; }
  void SetUp() override {
    MenuSceneTest::SetUp();
    pad = std::make_unique<VirtualPad>();
    if (!pad->plugged()) GTEST_SKIP() << "no virtual pad here: " << SDL_GetError();
    Frames(3);
    ASSERT_EQ(Input::connectedGamepads(), 1);
    keys = std::make_unique<KeyPilot>([this](int n) { Frames(n); }, pad.get());
    SetInt(GC::UserProfileSet, 1);
  }
  void TearDown() override {
    keys.reset();
    pad.reset();  // unplugged before the engine closes its controllers
    MenuSceneTest::TearDown();
  }
  std::unique_ptr<VirtualPad> pad;
  std::unique_ptr<KeyPilot> keys;
};

TEST_F(GamepadPathTest, MainMenuModeSelectionAndGarage) {
  LoadMenu();
  // The main menu: A on PLAY opens the modes, B comes back.
  EXPECT_EQ(Focused(), "StartBtn");
  keys->Confirm();
  ASSERT_EQ(FrontScreen(), "ModeSelectionPanel");
  EXPECT_EQ(Focused(), "modeSelectedBtn");
  keys->Back();
  EXPECT_EQ(FrontScreen(), "");
  EXPECT_EQ(Focused(), "StartBtn");

  // The mode selection: the d-pad turns the carousel, A selects the challenge, which opens the garage.
  keys->Confirm();
  ASSERT_TRUE(keys->TurnTo("ModeSelectionPanel/ModeSlides", "ChallengeMode"));
  EXPECT_EQ(Focused(), "modeSelectedBtn") << "turning moves no focus";
  keys->Confirm();
  EXPECT_EQ(Int(GC::SelectedModeKey), 1);
  ASSERT_EQ(FrontScreen(), "ItemSelectionPanel");

  // The garage: its select button first; the d-pad browses the cars, B goes back a screen at a time.
  EXPECT_EQ(Focused(), "selectBtn");
  ASSERT_TRUE(keys->Press("nextItemBtn"));
  EXPECT_EQ(TextOf("itemNameTxt"), "Bluestreak");
  ASSERT_TRUE(keys->Press("prevItemBtn"));
  keys->Back();
  EXPECT_EQ(FrontScreen(), "ModeSelectionPanel");
  keys->Back();
  EXPECT_EQ(FrontScreen(), "");

  // And into a battle from the garage's select.
  keys->Confirm();
  keys->Confirm();
  ASSERT_EQ(FrontScreen(), "ItemSelectionPanel");
  keys->Confirm();
  EXPECT_TRUE(Active("LoadingScreenObj"));
  ASSERT_TRUE(StepUntil([this] { return SceneName() == "GamePlay"; }, 5));
}

// The battle's game-over panel of a survival run: A on its main action tries again, B goes home.
TEST_F(GamepadPathTest, TheBattlesGameOverPanel) {
  SetInt(GC::SelectedModeKey, 3);
  SetInt(GC::SelectedArenaKey, 1);
  auto gameOver = [this] {
    auto ok = [] {
      UiController* ui = UiController::instance.get();
      return ui && ui->OkBtn && ui->OkBtn->IsInteractable() && Active("UiController/OkBtn");
    };
    if (!StepUntil(ok, 12)) return false;
    EXPECT_EQ(Focused(), "OkBtn");
    keys->Confirm();
    auto fighting = [] {
      GameController* gc = GameController::instance.get();
      PlayerController* p = gc ? gc->Player() : nullptr;
      return p && p->isInitilized && p->canMove;
    };
    if (!StepUntil(fighting, 20)) return false;
    // The player's car is wrecked.
    GameController::instance->Player()->GetComponent<HealthManager>()->UpdateHealth(HealthType::Damage, 1e6f,
                                                                                    AttackerType::AI);
    return StepUntil([] { return Active("UiController/GameOverPanel"); }, 10);
  };
  LoadScene("GamePlay");
  ASSERT_TRUE(gameOver());
  Frames(1);
  EXPECT_EQ(Focused(), "GORestartBtn") << "no revival in survival: the new try";
  keys->Confirm();
  ASSERT_EQ(SceneName(), "GamePlay");
  ASSERT_TRUE(gameOver()) << "a fresh battle";
  Frames(1);
  keys->Back();
  EXPECT_EQ(SceneName(), "MainMenu") << "B leaves as the panel's home button";
}

}  // namespace
}  // namespace rb::game::test
