// The player's car in the arena: driving from the virtual axes, the anti-idle penalty, jump ramps,
// the fitted parts of the garage selection, power-ups and shields.
#include <cmath>

#include "cars_fixture.h"

namespace rb::game {
namespace {

class PlayerCarTest : public test::CarsTest {
 protected:
  void SetUp() override {
    CarsTest::SetUp();
    BuildArena([this](Scene& s) {
      ramp = &s.CreateObject("JumpRamp");
      ramp->tag = tags::Jump;
      // The ramp lies well below y = 0, the line the driving tests use, so only a car sent along y
      // = -2.5 meets it.
      ramp->transform().setPosition(Vec3(0, -2.5f, 0));
      ramp->AddComponent<BoxCollider2D>(Vec2{0.6f, 1.0f}).isTrigger = true;
    });
  }
  Ref<GameObject> ramp;
};

// Speed and damage gain a tenth of their base per level: 3 at level 3 is multiplied by 1.3, and 8
// at level 3 gains 2.4 to reach 10.4. Level 0 returns the base value, and health 100 at level 2
// becomes 120.
TEST(UpgradeRulesTest, PartLevelsRaiseHealthDamageAndSpeed) {
  EXPECT_EQ(UpgradedMaxHealth(100, 2), 120);
  EXPECT_EQ(UpgradedMaxHealth(110, 0), 110);
  EXPECT_FLOAT_EQ(UpgradedSpeed(3, 3), 3 * 1.3f);
  EXPECT_FLOAT_EQ(UpgradedSpeed(3, 0), 3);
  EXPECT_FLOAT_EQ(UpgradedDamage(5, 1), 5.5f);
  EXPECT_FLOAT_EQ(UpgradedDamage(8, 3), 8 + ((8.0f * 3) / 100) * 10);
}

TEST_F(PlayerCarTest, ReleasingTheStickStopsTheCarOnTheNextStepAndKeepsTheHeading) {
  PlayerController& p = SpawnPlayer(1, {-4, 0});
  auto& probe = p.gameObject().AddComponent<test::VelocityProbe>();
  Input::SetAutomationAxes(1, 1);
  Step(10);
  const Vec2 v = probe.set;
  // The stick at (1, 1) has a length of about 1.41, yet the car moves at exactly its speed, about
  // 0.71 of it along each axis. Only the direction of the stick counts.
  EXPECT_NEAR(v.magnitude(), p.speed, 1e-3f) << "the speed does not depend on the stick's reach";
  EXPECT_NEAR(v.x, v.y, 1e-3f);
  EXPECT_NEAR(p.angle, 45, 1e-3f);
  EXPECT_NEAR(p.transform().rotation(), 45, 1e-3f);

  Input::ClearAutomationAxes();
  Step();
  EXPECT_EQ(BodyOf(p).velocity(), Vec2(0, 0));
  const Vec2 stoppedAt = PositionOf(p);
  Step(5);
  EXPECT_EQ(PositionOf(p), stoppedAt) << "no inertia while driving";
  EXPECT_NEAR(p.transform().rotation(), 45, 1e-3f);
  EXPECT_NEAR(p.angle, 45, 1e-3f);

  Input::SetAutomationAxes(-1, 0);
  Step();
  // Straight left is both 180 and -180 degrees, so the sign is dropped before comparing.
  EXPECT_NEAR(std::fabs(p.angle), 180, 1e-3f);
  EXPECT_NEAR(probe.set.x, -p.speed, 1e-3f);
}

TEST_F(PlayerCarTest, OnlyTheFullControlSchemeDrivesAndNothingBeforeInit) {
  // Without the release the car has not been through Init, so the axes held below must leave it at
  // rest.
  PlayerController& p = SpawnPlayer(0, {-4, 0}, 0, /*release=*/false);
  auto& probe = p.gameObject().AddComponent<test::VelocityProbe>();
  Input::SetAutomationAxes(1, 0);
  Step(5);
  EXPECT_EQ(BodyOf(p).velocity(), Vec2(0, 0));
  p.Init();
  // Init alone is not enough: in this mode the same held axes still do nothing. Switching to
  // fullControl then drives the car within one step, with no further input.
  p.controllerType = ControllerType::continous;
  Step(5);
  EXPECT_EQ(BodyOf(p).velocity(), Vec2(0, 0));
  p.controllerType = ControllerType::fullControl;
  Step();
  EXPECT_NEAR(probe.set.x, p.speed, 1e-3f);
}

TEST_F(PlayerCarTest, FiveSecondsStillCostFiveHealthEachTimeAndMovingCancels) {
  PlayerController& p = SpawnPlayer(0, {-4, 0});
  HealthManager& h = HealthOf(p);
  const float full = h.health;
  // The flag goes up while the penalty is still pending, before any health is lost. The waits add
  // up to 4.8 s, 5.2 s and 10.2 s, which puts one penalty just after 5 s and the next just after
  // 10 s.
  StepSeconds(4.8);
  EXPECT_EQ(h.health, full);
  EXPECT_TRUE(p.isplayerCheating);
  StepSeconds(0.4);
  EXPECT_EQ(h.health, full - 5);
  EXPECT_EQ(h.attacker, AttackerType::none);
  StepSeconds(5);
  EXPECT_EQ(h.health, full - 10) << "still standing: again 5 seconds later";

  // Moving before the five seconds are up cancels the penalty.
  StepSeconds(3);
  // One step of movement at about 13.2 s restarts the count. Left alone, the third penalty would
  // fall at about 15 s, inside the 4.5 s wait below. Instead it comes 5 s after the car stops.
  Input::SetAutomationAxes(0, 1);
  Step();
  Input::ClearAutomationAxes();
  StepSeconds(4.5);
  EXPECT_EQ(h.health, full - 10);
  StepSeconds(0.7);
  EXPECT_EQ(h.health, full - 15);
}

TEST_F(PlayerCarTest, NoPenaltyWhileTheCarCannotMoveUntilItHasMovedOnce) {
  PlayerController& p = SpawnPlayer(0, {-4, 0});
  HealthManager& h = HealthOf(p);
  const float full = h.health;
  StepSeconds(2);
  // Makes sure a penalty is really scheduled, otherwise finding none after canMove is cleared
  // would prove nothing.
  ASSERT_TRUE(p.IsInvoking("PlayerIsCheating"));
  p.canMove = false;  // a collision, the countdown, death
  Step();
  EXPECT_FALSE(p.IsInvoking("PlayerIsCheating"));
  // Each 8 s wait is longer than the five-second limit, so a penalty that was still running or
  // scheduled anew would have struck by the end of it.
  StepSeconds(8);
  EXPECT_EQ(h.health, full);
  p.canMove = true;
  StepSeconds(8);
  EXPECT_EQ(h.health, full) << "the pending flag stayed: no new penalty before the car moved";
  Input::SetAutomationAxes(1, 0);
  // A single moving step clears the pending state, and standing still from here on schedules a
  // fresh penalty that lands within 5.1 s.
  Step();
  Input::ClearAutomationAxes();
  StepSeconds(5.1);
  EXPECT_EQ(h.health, full - 5);
}

TEST_F(PlayerCarTest, TheSelectedCarsFittedPartsRaiseItsNumbersAndShowThemselves) {
  auto garage = GarageCarsList::Get();
  // The garage is set before the car is spawned, because the car takes its part levels from it on
  // the way in.
  garage->SelectCarFromGarage(2);
  garage->SaveSelectedItems(2, 1, 3, 0);  // back bumper 2, front bumper 1, engine 3, base wheels
  const PlayerCarSpec& desc = CarsCatalog::Get().playerCars[2];
  Log::ClearHistory();
  PlayerController& p = SpawnPlayer(2, {-4, 0});
  HealthManager& h = HealthOf(p);
  // Each part raises one number: engine 3 multiplies the speed by 1.3, back bumper 2 adds 20 to
  // the maximum health, and front bumper 1 adds a tenth to the damage.
  EXPECT_FLOAT_EQ(p.speed, desc.speed * 1.3f);
  EXPECT_EQ(h.maxHealth, static_cast<int>(desc.health) + 20);
  EXPECT_EQ(h.health, desc.health) << "the current health is not raised";
  EXPECT_FLOAT_EQ(p.attacker->damageAmount, UpgradedDamage(desc.damageAmount, 1));
  EXPECT_TRUE(Log::Contains(Concat("max health : ", static_cast<int>(desc.health) + 20)));
  EXPECT_TRUE(Log::Contains("max Speed : "));
  EXPECT_TRUE(Log::Contains("max Attack : "));

  auto shown = [](const std::vector<Ref<GameObject>>& levels) {
    std::vector<bool> out;
    for (const auto& l : levels) out.push_back(l->activeSelf());
    return out;
  };
  // A fitted level n shows entry n - 1 and hides the others, so back bumper 2 shows the second
  // entry and engine 3 the last.
  EXPECT_EQ(shown(p.backBumpers), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(shown(p.frontBumpers), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(shown(p.engines), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(shown(p.Wheels), (std::vector<bool>{false, false, false})) << "level 0 leaves the template";
  // The base variants stay under the fitted ones.
  EXPECT_TRUE(p.transform().Find("engines/Engine_0")->gameObject().activeSelf());
}

TEST_F(PlayerCarTest, BaseLevelsChangeNothing) {
  auto garage = GarageCarsList::Get();
  garage->SelectCarFromGarage(0);
  const PlayerCarSpec& desc = CarsCatalog::Get().playerCars[0];
  PlayerController& p = SpawnPlayer(0, {-4, 0});
  // Compared exactly, not within a tolerance: at level 0 the upgrade rules must hand back the
  // catalogue's numbers unchanged.
  EXPECT_EQ(p.speed, desc.speed);
  EXPECT_EQ(HealthOf(p).maxHealth, desc.health);
  EXPECT_EQ(p.attacker->damageAmount, desc.damageAmount);
}

TEST_F(PlayerCarTest, ANitroTakenAndEndedRestoresTheSpeed) {
  PlayerController& p = SpawnPlayer(0, {-4, 0});
  auto& probe = p.gameObject().AddComponent<test::VelocityProbe>();
  const float speed = p.speed;
  Ref<GameObject> pickup = &SpawnPickup(PowerType::Nitro, {-2.5f, 0});
  Input::SetAutomationAxes(1, 0);
  // The handle turns false once the pickup is destroyed, so the wait ends when the car has taken
  // it, or fails after 3 seconds.
  ASSERT_TRUE(StepUntil([&] { return !pickup; }, 3)) << "driving over the pickup takes it";
  EXPECT_EQ(p.power, PowerType::Nitro);
  EXPECT_EQ(p.speed, speed + 2);
  EXPECT_TRUE(p.NitroEffect->activeSelf());
  // The raised speed reaches the body on the next driving step, so the probe is read only after
  // one more.
  Step();
  EXPECT_NEAR(probe.set.x, speed + 2, 1e-3f);
  Input::ClearAutomationAxes();
  // The stick is let go first, so the car stands still while the power runs out. The speed then
  // returns to the value noted before the pickup.
  StepSeconds(PlayerController::kDefaultPowerUpStayTime);
  EXPECT_EQ(p.speed, speed);
  EXPECT_FALSE(p.NitroEffect->activeSelf());
  EXPECT_EQ(p.power, PowerType::none);
}

TEST_F(PlayerCarTest, TheTwoShieldsExcludeEachOther) {
  PlayerController& p = SpawnPlayer(0, {-4, 0});
  const float damage = p.attacker->damageAmount;
  p.Shield_ATK_Picked(true);
  // The damage d goes to 2d here, back to d when the defence shield replaces this one, stays d
  // when that shield is picked again, and is 2d at the end. Halving without checking that the
  // attack shield is on would leave d / 2 at the third step.
  EXPECT_EQ(p.attacker->damageAmount, damage * 2);
  p.Shield_DFNS_Picked(true);
  EXPECT_FALSE(p.Shield_ATK->activeSelf());
  EXPECT_TRUE(p.Shield_DFNS->activeSelf());
  EXPECT_EQ(p.attacker->damageAmount, damage) << "halved back";
  EXPECT_TRUE(HealthOf(p).haveShield);
  p.Shield_DFNS_Picked(true);
  EXPECT_EQ(p.attacker->damageAmount, damage) << "with the attack shield off nothing is halved";
  p.Shield_ATK_Picked(true);
  EXPECT_FALSE(p.Shield_DFNS->activeSelf());
  // Switching to the attack shield has to undo the defence shield's whole effect, the health
  // manager's flag and the car's own, not just hide its sprite.
  EXPECT_FALSE(HealthOf(p).haveShield);
  EXPECT_FALSE(p.invincible);
  EXPECT_EQ(p.attacker->damageAmount, damage * 2);
}

TEST_F(PlayerCarTest, AHealthPickupTakenAtFullHealthLeavesTheMaximum) {
  PlayerController& p = SpawnPlayer(0, {-4, 0});
  Ref<GameObject> pickup = &SpawnPickup(PowerType::Health, {-2.5f, 0});
  Input::SetAutomationAxes(1, 0);
  ASSERT_TRUE(StepUntil([&] { return !pickup; }, 3));
  // The car starts full, so whatever the pickup adds has to be cut off at the maximum. The pickup
  // is still used up and recorded as the current power.
  EXPECT_EQ(HealthOf(p).health, HealthOf(p).maxHealth);
  EXPECT_EQ(p.power, PowerType::Health);
}

TEST_F(PlayerCarTest, AJumpRampLiftsTheCarWithoutCollisionsAndSlowsTheGame) {
  PlayerController& p = SpawnPlayer(0, {-3, -2.5f});
  // A computer-driven car stands just behind the ramp: during the jump the car passes over it.
  AI_Controller& parked = SpawnAi(0, {1.2f, -2.5f}, 90);
  const float parkedHealth = HealthOf(parked).health;
  Input::SetAutomationAxes(1, 0);
  ASSERT_TRUE(StepUntil([&] { return p.isJumping; }, 3));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.7f);
  // Both boxes go off, the body's and the bumper's. With either left on, the car could still touch
  // or damage what it flies over.
  EXPECT_FALSE(p.GetComponent<BoxCollider2D>()->enabled());
  EXPECT_FALSE(p.attacker->GetComponent<BoxCollider2D>()->enabled());

  float biggest = 0;
  ASSERT_TRUE(StepUntil(
      [&] {
        // The scale peaks in mid-jump and is back to normal by landing, so the largest value is
        // gathered inside the wait. The peak can fall between two steps, hence the tolerance on it
        // below.
        biggest = std::max(biggest, p.transform().localScale().x);
        return !p.isJumping;
      },
      6));
  EXPECT_NEAR(biggest, p.FinalScale.x, 0.05f);
  // Landing restores everything the jump changed: the scale and time scale exactly, and both
  // colliders. A scale left slightly off would add up from jump to jump.
  EXPECT_EQ(p.transform().localScale(), p.InitialScale);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(p.GetComponent<BoxCollider2D>()->enabled());
  EXPECT_TRUE(p.attacker->GetComponent<BoxCollider2D>()->enabled());
  // Having ended up beyond the parked car shows that the paths really crossed. Without this, its
  // unchanged health could just mean the jump fell short.
  EXPECT_GT(PositionOf(p).x, PositionOf(parked).x) << "it flew over the parked car";
  EXPECT_EQ(HealthOf(parked).health, parkedHealth);
  EXPECT_FALSE(p.isBouncing);
}

}  // namespace
}  // namespace rb::game
