// The end of a battle in each mode through the real paths: opponents destroyed by the player's bumper
// (their health, the registry, the match controller), the next duel of the endless modes, the
// tournament's next stage, and the player's death.
#include "battle_fixture.h"
#include "game/state/GameConfiguration.h"
#include "game/tournament/TournamentController.h"

namespace rb::game::test {
namespace {

// The player's bumper finishes an opponent off, as a ram would.
void Wreck(AI_Controller& car) {
  // Damage of 1e6 is far beyond the health values these tests work with, so one call is enough to
  // destroy the car. The Player attacker matters: the kill counter and the coin reward checked
  // below depend on who dealt the blow.
  car.GetComponent<HealthManager>()->UpdateHealth(HealthType::Damage, 1e6f, AttackerType::Player);
}

TEST_F(BattleTest, Arena_LastOpponentDestroyedCompletesTheLevelTwoSecondsLater) {
  SetInt(GC::CoinsKey, 0);
  // With the reviewed flag stored, the win leads straight to GameCompletePanel and not to the
  // rate-us panel, which would make the check at 2.1 s fail.
  SetInt(GC::ReviewedKey, 1);
  LoadBattle(0, 1);
  StartFight();
  std::vector<AI_Controller*> cars = FindObjectsOfType<AI_Controller>();
  const int n = static_cast<int>(cars.size());
  ASSERT_GE(n, 2);
  for (AI_Controller* car : cars) Wreck(*car);
  Frames(1);
  EXPECT_EQ(LiveOpponents(), 0);
  EXPECT_EQ(Gc().KillCounter, n);
  EXPECT_EQ(TextOf("UiController/killCounterTxt"), ToString(n));
  EXPECT_FALSE(Player()->canMove);
  // The two waits bracket the delay: the panel must still be hidden after 1.9 s and must be up
  // after 2.1 s.
  GameSeconds(1.9);
  EXPECT_FALSE(Active("UiController/GameCompletePanel"));
  GameSeconds(0.2);
  EXPECT_TRUE(Active("UiController/GameCompletePanel"));
  // Each kill pays 10 and the completed level 100, so two opponents turn the zeroed balance into
  // 10 * 2 + 100 = 120.
  EXPECT_EQ(Int(GC::CoinsKey), 10 * n + 100);
}

struct DuelCase {
  int mode;
  float healthAfter;  // of 100, from 40
};
class BattleDuelTest : public BattleTest, public ::testing::WithParamInterface<DuelCase> {};

TEST_P(BattleDuelTest, OpponentDestroyedStartsTheNextDuelOneSecondLater) {
  const DuelCase c = GetParam();
  LoadBattle(c.mode);
  StartFight();
  HealthManager* health = Gc().cuurentPlayerController->GetComponent<HealthManager>();
  // Both values are fixed so that the health after the duel can be stated exactly: 40 becomes 100
  // in mode 1 and 65, a gain of 25, in mode 3.
  health->maxHealth = 100;
  health->health = 40;
  std::vector<AI_Controller*> cars = FindObjectsOfType<AI_Controller>();
  ASSERT_EQ(cars.size(), 1u) << "one opponent per duel";
  // A copy of the name, because the car itself is gone by the time the next challenger is compared
  // with it.
  const std::string first = cars[0]->gameObject().name;
  Wreck(*cars[0]);
  GameSeconds(0.9);
  EXPECT_TRUE(Active("arenaCollider")) << "not yet reset";
  GameSeconds(0.2);
  EXPECT_FALSE(Active("arenaCollider"));
  EXPECT_FALSE(Active("UiController/PlayerControlsObj"));
  EXPECT_FLOAT_EQ(health->health, c.healthAfter);
  EXPECT_FLOAT_EQ(Gc().mainCamera->orthographicSize, 7.0f);
  EXPECT_EQ(Gc().KillCounter, 1);
  // Brings the time since the wreck to 0.9 + 0.2 + 3.1 = 4.2 s, by which the next opponent must
  // have been spawned.
  GameSeconds(3.1);
  cars = FindObjectsOfType<AI_Controller>();
  ASSERT_EQ(cars.size(), 1u) << "the next challenger";
  EXPECT_NE(cars[0]->gameObject().name, first);
  // The challenge shows its versus screen first.
  EXPECT_TRUE(StepUntil([&] { return Warning() == "GET READY FOR YOUR NEXT BATTLE"; }, 8));
  EXPECT_TRUE(StepUntil([] { return FightRunning(); }, 12)) << "the next duel is fought";
  EXPECT_FALSE(Active("UiController/GameCompletePanel"));
}

INSTANTIATE_TEST_SUITE_P(Modes, BattleDuelTest, ::testing::Values(DuelCase{1, 100}, DuelCase{3, 65}));

TEST_F(BattleTest, Tournament_WonMatchOpensTheBracketForTheNextStage) {
  LoadBattle(2, 1, /*tournament=*/1);
  StartFight();
  ASSERT_GE(Population()->GetComponent<TournamentController>()->numberOfMatches, 2) << "not the final";
  std::vector<AI_Controller*> cars = FindObjectsOfType<AI_Controller>();
  ASSERT_EQ(cars.size(), 1u);
  Wreck(*cars[0]);
  GameSeconds(1.1);
  EXPECT_TRUE(Active("TournamentUiController")) << "the bracket moves on";
  EXPECT_FALSE(Player()->canMove);
  Frames(2);
  Click("TournamentUiController/startBtn");
  EXPECT_FALSE(Active("TournamentUiController"));
  EXPECT_FLOAT_EQ(Gc().mainCamera->orthographicSize, 7.0f) << "the next stage's approach";
  // The next stage is only checked to be scheduled; the test ends without waiting for the call to
  // run.
  EXPECT_TRUE(Gc().IsInvoking("InitGenericClass"));
}

TEST_F(BattleTest, Tournament_WonFinalCompletesTheTournament) {
  SetInt(GC::ReviewedKey, 1);
  LoadBattle(2, 1, /*tournament=*/0);
  StartFight();
  ASSERT_EQ(Population()->GetComponent<TournamentController>()->numberOfMatches, 1) << "a one-match cup";
  Wreck(*FindObjectsOfType<AI_Controller>().front());
  GameSeconds(2.9);  // the registry waits 1 s, the level completes 2 s after that
  EXPECT_FALSE(Active("UiController/GameCompletePanel"));
  // Together with the wait above this makes 3.2 s, just past the 1 s + 2 s chain.
  GameSeconds(0.3);
  EXPECT_TRUE(Active("UiController/GameCompletePanel"));
  // Winning tournament 0 moves the stored selection on to tournament 1.
  EXPECT_EQ(Int(GC::SelectedTournamentKey), 1);
}

TEST_F(BattleTest, PlayerDestroyed_HaltsTheOpponentsAndEndsTheBattle) {
  LoadBattle(3);
  StartFight();
  // Raises the counter by hand, so that the game-over text has one defeated enemy to report while
  // the opponents stay alive to be halted.
  Gc().UpdateKillCounter();
  Gc().cuurentPlayerController->GetComponent<HealthManager>()->UpdateHealth(HealthType::Damage, 1e6f,
                                                                            AttackerType::AI);
  // No frame is stepped before this check: the halt has to happen inside the damage call itself,
  // through the player's death.
  for (AI_Controller* car : FindObjectsOfType<AI_Controller>()) EXPECT_FALSE(car->canMove);
  GameSeconds(0.6);
  EXPECT_TRUE(Active("UiController/GameOverPanel"));
  EXPECT_EQ(TextOf("UiController/GameOverTxt"), "You Defeated 1 Enemies!");
  EXPECT_FALSE(Active("UiController/GOReviveBtn"));
}

}  // namespace
}  // namespace rb::game::test
