// A player's car that dies while its knock-back is still running stays dead: the knock-back's end does
// not hand control back, the stick moves nothing, and standing still costs no health and asks for no
// second game over. Through the real battle scene with real physics: a wall starts the knock-back, an
// opponent's bumper finishes the car off within it.
#include "battle_fixture.h"

namespace rb::game::test {
namespace {

class DeadPlayerTest : public BattleTest, public ::testing::WithParamInterface<int> {};

TEST_P(DeadPlayerTest, AKnockBackRunningAtDeathNeverHandsControlBack) {
  LoadBattle(GetParam());
  StartFight();
  HoldOpponents();
  PlayerController& p = *Player();
  HealthManager& health = HealthOf(p);

  // Into the bottom wall: the knock-back starts and would end 2 s later.
  Place(p, {2.5f, -2.6f}, -90);
  Stick(0, -1);
  ASSERT_TRUE(StepUntil([&] { return p.isBouncing; }, 3)) << "the wall was never hit";
  Stick(0, 0);
  ASSERT_TRUE(p.IsInvoking("WaitForPlayerToControl"));

  // An opponent rams the car's side while it is out of control and takes its last health.
  health.health = 1;
  AI_Controller& rammer = *FindObjectsOfType<AI_Controller>().front();
  Place(rammer, PositionOf(p) + Vec2{2.1f, 0}, 180);
  DriveOpponent(rammer, {-1, 0});
  bool knockedBackAtDeath = false;
  ASSERT_TRUE(StepUntil(
      [&] {
        if (health.health > 0) knockedBackAtDeath = p.isBouncing && p.IsInvoking("WaitForPlayerToControl");
        return health.health <= 0;
      },
      2))
      << "the ram never landed";
  ASSERT_TRUE(knockedBackAtDeath) << "the death must fall within the knock-back";
  EXPECT_FALSE(p.canMove);
  EXPECT_FALSE(p.IsInvoking("WaitForPlayerToControl")) << "the knock-back ends with the death";
  EXPECT_FALSE(p.isBouncing);
  EXPECT_FALSE(p.isCollided);

  // Past the moment the knock-back would have ended, the stick held: the wreck stays where it lies.
  GameSeconds(0.3);
  const Vec2 wreck = PositionOf(p);
  Stick(-1, 0);
  GameSeconds(2.5);
  EXPECT_FALSE(p.canMove);
  EXPECT_LT(Vec2::Distance(PositionOf(p), wreck), 0.05f) << "the dead car drove";
  EXPECT_TRUE(Active("UiController/GameOverPanel"));

  // Standing still: no idle penalty and no second game-over request.
  Stick(0, 0);
  const AttackerType last = health.attacker;
  EXPECT_FALSE(StepUntil([&] { return Gc().IsInvoking("ShowGOPanel"); }, 8)) << "game over asked again";
  EXPECT_EQ(health.attacker, last) << "the dead car took the idle penalty";
}

INSTANTIATE_TEST_SUITE_P(Modes, DeadPlayerTest, ::testing::Values(0, 3),
                         [](const auto& p) { return p.param == 0 ? "Arena" : "Survival"; });

}  // namespace
}  // namespace rb::game::test
