// The autoplay pilot plays a real battle through the axes and the buttons: it starts the battle, rams
// opponents bumper first, and presses on at the end.
#include "battle_fixture.h"
#include "engine/input/Input.h"
#include "game/autoplay/BattlePilot.h"

namespace rb::game::test {
namespace {

class BattlePilotTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    BattlePilot::battlesThisVisit = 0;
  }
  BattlePilot& AddPilot() {
    return SceneManager::GetActiveScene().CreateObject("BattlePilot").AddComponent<BattlePilot>();
  }
};

TEST_F(BattlePilotTest, PlaysAnArenaBattleToItsEndAndPressesOn) {
  SetInt(GC::ReviewedKey, 1);
  LoadBattle(0, 1);
  AddPilot();
  bool ended = false, won = false, rammed = false;
  for (int i = 0; i < 60 * 240 && !ended; ++i) {
    Frames(1);
    for (AI_Controller* car : FindObjectsOfType<AI_Controller>())
      rammed |= car->GetComponent<HealthManager>()->attacker == AttackerType::Player;
    won = Active("UiController/GameCompletePanel");
    ended = won || Active("UiController/GameOverPanel");
  }
  ASSERT_TRUE(ended) << "the battle never ended";
  EXPECT_TRUE(rammed) << "the pilot's bumper hurt an opponent";
  // A handle, not an address: the reloaded scene's controller may be made where the old one was.
  Ref<GameController> before = GameController::instance;
  ASSERT_TRUE(StepUntil([&] { return !before.get() && GameController::instance.get(); }, 3))
      << "next or restart pressed";
  EXPECT_EQ(SceneName(), "GamePlay");
  EXPECT_TRUE(Log::Contains(won ? "Autoplay pressed UiController/GCNextBtn"
                                : "Autoplay pressed UiController/GORestartBtn"));
}

// A seeded battle replays exactly: the same seed, the same fight, frame for frame.
TEST_F(BattlePilotTest, ASeededBattleReplaysExactly) {
  struct Outcome {
    int frames = 0, kills = 0;
    Vec3 player;
    bool won = false;
  };
  auto play = [&] {
    Random::InitState(99);
    SetInt(GC::ReviewedKey, 1);
    LoadBattle(0, 2);
    AddPilot();
    Outcome o;
    for (; o.frames < 60 * 240; ++o.frames) {
      Frames(1);
      if (Active("UiController/GameCompletePanel") || Active("UiController/GameOverPanel")) break;
    }
    o.kills = Gc().KillCounter;
    o.player = Gc().cuurentPlayerController->transform().position();
    o.won = Active("UiController/GameCompletePanel");
    return o;
  };
  const Outcome a = play();
  // A fresh run: a new engine (its clock starts again), an empty store, the data assets read anew.
  TearDown();
  SetUp();
  const Outcome b = play();
  EXPECT_LT(a.frames, 60 * 240) << "the battle ended";
  EXPECT_EQ(a.frames, b.frames);
  EXPECT_EQ(a.kills, b.kills);
  EXPECT_EQ(a.player, b.player);
  EXPECT_EQ(a.won, b.won);
}

TEST_F(BattlePilotTest, DrivesThroughTheVirtualAxes) {
  LoadBattle(0, 1);
  AddPilot();
  ASSERT_TRUE(StepUntil(
      [] {
        return GameController::instance && GameController::instance->Player() &&
               GameController::instance->Player()->isInitilized;
      },
      20));
  Frames(5);
  const Vec2 axes{Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")};
  EXPECT_NE(axes, Vec2{}) << "the stick is pushed";
  EXPECT_GT(Player()->GetComponent<Rigidbody2D>()->velocity().magnitude(), 0.5f);
}

TEST_F(BattlePilotTest, StartsATournamentFromItsBracket) {
  LoadBattle(2, 1, 0);
  AddPilot();
  ASSERT_TRUE(StepUntil(
      [] {
        return GameController::instance && GameController::instance->Player() &&
               GameController::instance->Player()->isInitilized;
      },
      25));
  EXPECT_FALSE(Active("TournamentUiController"));
}

TEST_F(BattlePilotTest, GoesHomeAfterTheLastBattleOfAVisit) {
  SetInt(GC::ReviewedKey, 1);
  BattlePilot::battlesThisVisit = 1;  // one battle of the visit already played
  LoadBattle(0, 1);
  AddPilot();
  ASSERT_TRUE(StepUntil(
      [] { return Active("UiController/GameCompletePanel") || Active("UiController/GameOverPanel"); }, 240));
  ASSERT_TRUE(StepUntil([&] { return SceneName() == "MainMenu"; }, 3));
  EXPECT_EQ(BattlePilot::battlesThisVisit, 0);
}

TEST_F(BattlePilotTest, LeavesAnEndlessSeriesAfterItsVisitTime) {
  LoadBattle(1);
  BattlePilot& pilot = AddPilot();
  pilot.visitSeconds = 30;
  ASSERT_TRUE(StepUntil([&] { return SceneName() == "MainMenu"; }, 60));
  EXPECT_TRUE(Log::Contains("Autoplay pressed UiController/pauseBtn"));
  EXPECT_TRUE(Log::Contains("Autoplay pressed PauseCanvas/GPHomeBtn"));
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace rb::game::test
