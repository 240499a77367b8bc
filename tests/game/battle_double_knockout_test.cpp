// A battle has exactly one ending. When the player's car dies in the same step as the last opponent
// (a head-on bumper clash costs each car the sum of both bumpers' damage), the player has lost: the
// game-over panel and nothing else, no win reward, no next duel, no bracket step, no revival into an
// empty arena. The same in every mode, through the real battle scene and a real clash in Box2D.
#include "battle_fixture.h"
#include "game/cars/AIManager.h"
#include "game/tournament/TournamentController.h"

namespace rb::game::test {
namespace {

struct KnockoutCase {
  const char* name;
  int mode;
  int arena;
  int tournament;
};
void PrintTo(const KnockoutCase& c, std::ostream* os) { *os << c.name; }

class DoubleKnockoutTest : public BattleTest, public ::testing::WithParamInterface<KnockoutCase> {};

TEST_P(DoubleKnockoutTest, BothCarsDyingInOneClashIsALoss) {
  const KnockoutCase c = GetParam();
  SetInt(GC::ReviewedKey, 1);  // the win panel would come at once, without the rate-us panel
  SetInt(GC::CoinsKey, 1000);
  LoadBattle(c.mode, c.arena, c.tournament);
  StartFight();
  HoldOpponents();

  // In the arena the player has already cleared all opponents but one.
  std::vector<AI_Controller*> cars = FindObjectsOfType<AI_Controller>();
  ASSERT_FALSE(cars.empty());
  AI_Controller& last = *cars.back();
  for (AI_Controller* car : cars)
    if (car != &last) HealthOf(*car).UpdateHealth(HealthType::Damage, 1e6f, AttackerType::Player);
  Frames(1);
  HoldOpponents();  // the last one turned aggressive
  ASSERT_EQ(LiveOpponents(), 1);

  const int coins = Int(GC::CoinsKey);
  const int tournamentKey = Int(GC::SelectedTournamentKey);
  const int unlockedKey = Int(GC::UnlockedTournamentKey);
  TournamentController* bracket = c.mode == 2 ? Population()->GetComponent<TournamentController>() : nullptr;
  const int stagesLeft = bracket ? bracket->numberOfMatches : 0;

  // Head on along the bottom of the arena, each with one hit left.
  PlayerController& p = *Player();
  Place(p, {-1.4f, -3.05f}, 0);
  Place(last, {1.4f, -3.05f}, 180);
  HealthOf(p).health = 1;
  HealthOf(last).health = 1;
  DriveOpponent(last, {-1, 0});
  Stick(1, 0);
  ASSERT_TRUE(StepUntil([&] { return HealthOf(p).health <= 0; }, 2)) << "the clash never happened";
  Stick(0, 0);
  EXPECT_EQ(LiveOpponents(), 0) << "both cars die in the clash";

  // Long past every delayed ending: 0.5 s game over, 1 s next duel or bracket, 2 s level complete.
  GameSeconds(5);
  EXPECT_TRUE(Active("UiController/GameOverPanel"));
  EXPECT_FALSE(Active("UiController/GameCompletePanel"));
  EXPECT_FALSE(Active("UiController/RateUSPanel"));
  EXPECT_FALSE(Active("TournamentUiController"));
  EXPECT_FALSE(Active("UiController/GOReviveBtn")) << "nothing is left to fight for after a revival";
  EXPECT_EQ(LiveOpponents(), 0) << "no next duel";
  EXPECT_LE(HealthOf(p).health, 0) << "no refill for a next duel";
  // Only the kill itself may have paid, when the player's bumper had the last word on the opponent.
  const int paid = Int(GC::CoinsKey) - coins;
  EXPECT_TRUE(paid == 0 || paid == Gc().killScore) << "paid " << paid;
  EXPECT_EQ(Int(GC::SelectedTournamentKey), tournamentKey);
  EXPECT_EQ(Int(GC::UnlockedTournamentKey), unlockedKey);
  if (bracket) {
    EXPECT_EQ(bracket->numberOfMatches, stagesLeft) << "the bracket stands still";
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, DoubleKnockoutTest,
                         ::testing::Values(KnockoutCase{"Arena", 0, 1, 0}, KnockoutCase{"Challenge", 1, 0, 0},
                                           KnockoutCase{"TournamentFinal", 2, 0, 0},
                                           KnockoutCase{"TournamentFirstStage", 2, 0, 1},
                                           KnockoutCase{"Survival", 3, 0, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace rb::game::test
