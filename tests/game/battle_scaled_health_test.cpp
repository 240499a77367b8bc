// Opponents stronger than their template: an arena level may roll health above the template's
// maximum, and the tournament's later stages scale it up (stage 3 of a base of 100 is 250). That health is
// also the car's maximum: the bar starts full, and a hit takes exactly its damage from it instead of cutting
// it to the template's maximum. Through the real battle scene; the hits are real rams of the player's bumper.
#include "battle_fixture.h"
#include "game/battle/ObjecttiveController.h"
#include "game/tournament/TournamentController.h"

namespace rb::game::test {
namespace {

class ScaledHealthTest : public BattleTest {
 protected:
  // The player's bumper rams the opponent's side along the bottom of the arena, once.
  void Ram(AI_Controller& target) {
    PlayerController& p = *Player();
    Place(target, {1.2f, -3.05f}, 90);
    Place(p, {-1.2f, -3.05f}, 0);
    const float before = HealthOf(target).health;
    Stick(1, 0);
    ASSERT_TRUE(StepUntil([&] { return HealthOf(target).health != before; }, 2)) << "the ram never landed";
    Stick(0, 0);
    Frames(5);
  }
  static float BarOf(AI_Controller& car) { return HealthOf(car).healthBar->fillAmount(); }
  // The opponent starts with `strong` health, which is also its maximum (a full bar), and a ram of the
  // player's bumper takes exactly the bumper's damage from it.
  void ExpectKeptThroughAHit(AI_Controller& car, float strong) {
    EXPECT_FLOAT_EQ(HealthOf(car).health, strong);
    EXPECT_FLOAT_EQ(HealthOf(car).maxHealth, strong);
    EXPECT_FLOAT_EQ(BarOf(car), 1.0f);
    const float damage = Player()->attacker->damageAmount;
    Ram(car);
    EXPECT_FLOAT_EQ(HealthOf(car).health, strong - damage);
    EXPECT_FLOAT_EQ(BarOf(car), (strong - damage) / strong);
  }
};

TEST_F(ScaledHealthTest, ALateArenaLevelsOpponentKeepsTheHealthItRolled) {
  LoadBattle(0, /*arena=*/4);
  Frames(1);
  // The level's roll, above every template's maximum (the strongest template has 150).
  EnemyStats& stats = Population()->statsForEnemies;
  stats.minHealth = stats.maxHealth = 200;
  StartFight();
  HoldOpponents();
  ExpectKeptThroughAHit(*FindObjectsOfType<AI_Controller>().front(), 200);
}

TEST_F(ScaledHealthTest, ATournamentsThirdStageOpponentKeepsItsScaledHealth) {
  LoadBattle(2, 1, /*tournament=*/2);  // three stages: the final is stage 3
  // Base health 100: stage 3 scales it to 0.5 x 100 x 3 + 100 = 250.
  Frames(1);
  GameObject& cup = *Gc().currentModeController->TournamentsList.at(2);
  EnemyStats& stats = cup.GetComponent<ObjecttiveController>()->statsForEnemies;
  stats.minHealth = stats.maxHealth = 100;
  StartFight();
  auto* bracket = Population()->GetComponent<TournamentController>();
  ASSERT_EQ(bracket->numberOfMatches, 3);
  for (int stage = 1; stage < 3; ++stage) {
    AI_Controller& rival = *FindObjectsOfType<AI_Controller>().front();
    HealthOf(rival).UpdateHealth(HealthType::Damage, 1e6f, AttackerType::Player);
    ASSERT_TRUE(StepUntil([] { return Active("TournamentUiController/startBtn"); }, 3));
    Frames(2);
    Click("TournamentUiController/startBtn");
    ASSERT_TRUE(StepUntil([] { return FightRunning(); }, 20)) << "stage " << stage + 1 << " never started";
  }
  ASSERT_EQ(bracket->currentMatch, 3);
  HoldOpponents();

  ExpectKeptThroughAHit(*FindObjectsOfType<AI_Controller>().front(), 250);
}

}  // namespace
}  // namespace rb::game::test
