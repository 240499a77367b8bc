// The registry in real battles: what each death means per mode, kill counting, halting the cars when
// the player's car dies and releasing them on a revival, the aggression of the arena's last car.
#include <gtest/gtest.h>

#include "ai_battle_fixture.h"

namespace rb::game::test {
namespace {

using AiRegistry = AiBattleTest;

TEST_F(AiRegistry, StartsEveryCarAtTheEndOfTheCountdown) {
  ToTheFight(0, 3);
  ASSERT_EQ(Registry().Ai_s.size(), 3u);
  for (AI_Controller* car : Cars()) {
    EXPECT_EQ(car->path.get(), car->GetComponent<PathAgent>());
    EXPECT_EQ(car->destinationSetter.get(), car->GetComponent<DestinationSetter>());
    EXPECT_NE(car->destinationSetter->target.get(), nullptr) << car->gameObject().name;
  }
  // Waypoints and corners come from the arena's layout.
  EXPECT_EQ(Registry().wayPoints.size(), Population()->AllSpawnPoints.size());
  ASSERT_EQ(Registry().cornerPoints.size(), 4u);
  for (const auto& corner : Registry().cornerPoints) {
    ASSERT_TRUE(corner);
    EXPECT_TRUE(corner->CornerPoint);
  }
  // The top speed is the population's draw, on the agent.
  for (AI_Controller* car : Cars()) {
    EXPECT_GE(car->path->maxSpeed, Population()->statsForEnemies.minSpeed);
    EXPECT_LE(car->path->maxSpeed, Population()->statsForEnemies.maxSpeed);
  }
  // And they drive.
  std::vector<Vec2> from;
  for (AI_Controller* car : Cars()) from.push_back(car->transform().position().xy());
  GameSeconds(2);
  int moved = 0;
  for (size_t i = 0; i < Cars().size(); ++i)
    moved += Vec2::Distance(Cars()[i]->transform().position().xy(), from[i]) > 0.5f;
  EXPECT_GE(moved, 2);
}

TEST_F(AiRegistry, ArenaWithThreeCars_SecondDeathTurnsTheLastRed_ThirdCompletesTheLevel) {
  ToTheFight(0, 3);
  const int coins = Int(GC::CoinsKey);
  std::vector<AI_Controller*> cars = Cars();
  ASSERT_EQ(cars.size(), 3u);

  Kill(*cars[0]);
  Frames(1);
  EXPECT_EQ(Registry().Ai_s.size(), 2u);
  for (AI_Controller* c : Cars()) EXPECT_FALSE(c->AttackingMode);
  EXPECT_FALSE(Gc().IsInvoking("LevelComplete"));
  EXPECT_EQ(Gc().KillCounter, 1);

  Kill(*cars[1]);
  Frames(1);
  ASSERT_EQ(Registry().Ai_s.size(), 1u);
  AI_Controller& last = *Registry().Ai_s.front();
  EXPECT_EQ(&last, cars[2]);
  EXPECT_TRUE(last.AttackingMode);
  EXPECT_EQ(last.transform().GetChild(0)->gameObject().GetComponent<SpriteRenderer>()->color,
            Color(1, 0, 0, 1));
  EXPECT_EQ(last.destinationSetter->target.get(), &Player().transform());
  EXPECT_FALSE(Gc().IsInvoking("LevelComplete"));
  EXPECT_TRUE(Player().canMove);

  Kill(last);
  Frames(1);
  EXPECT_TRUE(Registry().Ai_s.empty());
  EXPECT_FALSE(Player().canMove);
  EXPECT_EQ(Gc().KillCounter, 3);
  EXPECT_EQ(Int(GC::CoinsKey), coins + 3 * Gc().killScore);
  EXPECT_TRUE(Gc().IsInvoking("LevelComplete"));
  EXPECT_FALSE(Active("GameCompletePanel"));
  GameSeconds(1.9);
  EXPECT_FALSE(Active("GameCompletePanel"));
  GameSeconds(0.2);
  EXPECT_TRUE(Active("GameCompletePanel"));
  EXPECT_EQ(Int(GC::CoinsKey), coins + 3 * Gc().killScore + Gc().completeScore);
}

// Both bumpers of a head-on clash report a death in the same step: it is counted once.
TEST_F(AiRegistry, ADeathReportedTwiceCountsOnce) {
  ToTheFight(0, 2);
  const int coins = Int(GC::CoinsKey);
  AI_Controller& first = *Cars()[0];
  Kill(first);
  Kill(first);  // same frame, the car is still there
  Frames(1);
  EXPECT_EQ(Gc().KillCounter, 1);
  EXPECT_EQ(Int(GC::CoinsKey), coins + Gc().killScore);
  ASSERT_EQ(Registry().Ai_s.size(), 1u);
  EXPECT_EQ(Registry().Ai_s.front()->routineCount(), 2u);  // its scan and one aggression cycle
}

TEST_F(AiRegistry, AKillByAComputerDrivenCarIsNotCountedButAppliesTheModeRule) {
  ToTheFight(0, 2);
  const int coins = Int(GC::CoinsKey);
  std::vector<AI_Controller*> cars = Cars();
  Kill(*cars[0], AttackerType::AI);
  Frames(1);
  EXPECT_EQ(Gc().KillCounter, 0);
  EXPECT_EQ(Int(GC::CoinsKey), coins);
  ASSERT_EQ(Registry().Ai_s.size(), 1u);
  EXPECT_TRUE(cars[1]->AttackingMode);  // the last one turns aggressive all the same
  Kill(*cars[1], AttackerType::none);   // a penalty or a power-up dealt the last change
  Frames(1);
  EXPECT_EQ(Gc().KillCounter, 0);
  EXPECT_TRUE(Gc().IsInvoking("LevelComplete"));
}

// Challenge and survival: one second after the opponent's death the player's car stops, its controls
// go and it is reset for the next duel, which brings a fresh opponent.
TEST_F(AiRegistry, ChallengeAndSurvivalResetThePlayerOneSecondAfterTheDeath) {
  struct Case {
    int mode;
    float refill;
  };
  for (const Case& c : {Case{1, 100}, Case{3, 25}}) {
    SCOPED_TRACE(c.mode);
    ToTheFight(c.mode);
    ASSERT_EQ(Registry().Ai_s.size(), 1u);
    auto& health = *Player().GetComponent<HealthManager>();
    health.health = 50;
    GameSeconds(0.5);
    Kill(*Cars()[0]);
    EXPECT_FALSE(Player().isInitilized);
    EXPECT_EQ(PlayerBody().bodyType(), RigidbodyType2D::Static);
    EXPECT_TRUE(Registry().IsInvoking("InitGamePlayAgain"));
    Frames(1);
    EXPECT_TRUE(Registry().Ai_s.empty());
    EXPECT_TRUE(Active("PlayerControlsObj"));
    GameSeconds(0.95);
    EXPECT_TRUE(Active("PlayerControlsObj"));
    GameSeconds(0.1);
    EXPECT_FALSE(Active("PlayerControlsObj"));
    EXPECT_EQ(PlayerBody().velocity(), Vec2{});
    EXPECT_FALSE(Player().canMove);
    EXPECT_NEAR(health.health, std::min(health.maxHealth, 50 + health.maxHealth * c.refill / 100), 1e-3f);
    EXPECT_TRUE(Gc().IsInvoking("InitGenericClass"));  // the next duel's approach
    ASSERT_TRUE(WaitForRelease(20));
    EXPECT_EQ(Registry().Ai_s.size(), 1u);
    EXPECT_EQ(Gc().KillCounter, 1);
  }
}

TEST_F(AiRegistry, TournamentAdvancesTheBracketOneSecondAfterTheDeath) {
  ToTheFight(2);
  auto* objective = Gc().currentModeController->currentObjectiveController.get();
  ASSERT_NE(objective, nullptr);
  TournamentController& tc = *objective->currentTournamentController;
  const int match = tc.currentMatch;
  Kill(*Cars()[0]);
  GameSeconds(0.95);
  EXPECT_EQ(tc.currentMatch, match);
  EXPECT_FALSE(Log::Contains("Match Completed"));
  GameSeconds(0.1);
  EXPECT_EQ(tc.currentMatch, match + 1);
  EXPECT_TRUE(Log::Contains("Match Completed"));
  EXPECT_FALSE(Player().canMove);
  EXPECT_FALSE(Active("PlayerControlsObj"));
  EXPECT_EQ(PlayerBody().velocity(), Vec2{});
}

TEST_F(AiRegistry, ThePlayersDeathHaltsEveryCarAndARevivalReleasesThem) {
  ToTheFight(0, 3);
  GameSeconds(1.5);
  auto& health = *Player().GetComponent<HealthManager>();
  health.UpdateHealth(HealthType::Damage, health.health + 1, AttackerType::AI);
  std::vector<Vec2> held;
  for (AI_Controller* car : Cars()) {
    EXPECT_FALSE(car->canMove);
    EXPECT_FALSE(car->CanLookForEnemies);
    EXPECT_EQ(car->GetComponent<Rigidbody2D>()->velocity(), Vec2{});
    held.push_back(car->transform().position().xy());
  }
  GameSeconds(3);
  for (size_t i = 0; i < Cars().size(); ++i) {
    EXPECT_EQ(Cars()[i]->GetComponent<Rigidbody2D>()->velocity(), Vec2{});
    EXPECT_LT(Vec2::Distance(Cars()[i]->transform().position().xy(), held[i]), 1e-3f);
  }
  EXPECT_TRUE(Active("GameOverPanel"));
  Gc().RevivePlayer();
  for (AI_Controller* car : Cars()) {
    EXPECT_TRUE(car->canMove);
    EXPECT_TRUE(car->CanLookForEnemies);
  }
  GameSeconds(2);
  int moved = 0;
  for (size_t i = 0; i < Cars().size(); ++i)
    moved += Vec2::Distance(Cars()[i]->transform().position().xy(), held[i]) > 0.3f;
  EXPECT_GE(moved, 2);
}

// The last car's cycle in a real battle: 5 s red on the player's heels, 5 s white and scanning.
TEST_F(AiRegistry, TheLastCarAlternatesRedHuntsOfThePlayerWithWhiteScanning) {
  ToTheFight(0, 2);
  Kill(*Cars()[0]);
  Frames(1);
  AI_Controller& last = *Cars()[0];
  SpriteRenderer& body = *last.transform().GetChild(0)->gameObject().GetComponent<SpriteRenderer>();
  const double from = Time::time();
  int white = 0;
  while (Time::time() < from + 4.9) {
    Frames(1);
    ASSERT_TRUE(last.AttackingMode);
    ASSERT_EQ(body.color, Color(1, 0, 0, 1));
    // Only a ram's fresh waypoint may take it off the player meanwhile: never another car.
    Transform* t = last.destinationSetter->target.get();
    ASSERT_TRUE(t == &Player().transform() || t == last.tempTrans.get());
  }
  GameSeconds(0.2);
  EXPECT_FALSE(last.AttackingMode);
  EXPECT_EQ(body.color, Color(1, 1, 1, 1));
  while (Time::time() < from + 9.9) {
    Frames(1);
    white += body.color == Color(1, 1, 1, 1);
  }
  EXPECT_GT(white, 250);
  GameSeconds(0.2);
  EXPECT_TRUE(last.AttackingMode);
}

}  // namespace
}  // namespace rb::game::test
