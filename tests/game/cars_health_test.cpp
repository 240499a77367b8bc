// Health of the cars as the templates build them: death at exactly 0, the cap at the maximum, the
// defence shield that holds damage back until the next change, revival, the refills and their bar.
#include "cars_fixture.h"

namespace rb::game {
namespace {

// Tests health on live cars by calling UpdateHealth() directly instead of staging collisions. A
// test spawns a car in the arena, changes its health, then reads the number, the bar and canMove.
// Those react within the call, while the removal of a dead opponent and the end of the overlay
// flash need stepped frames. Expected values are mostly worked out from maxHealth, because each
// car brings its own maximum.
class HealthTest : public test::CarsTest {
 protected:
  void SetUp() override {
    CarsTest::SetUp();
    BuildArena();
  }
};

TEST(HealthRulesTest, OnlyRegenAndDamageChangeHealth) {
  EXPECT_EQ(ApplyHealthChange(50, HealthType::Regen, 20), 70);
  EXPECT_EQ(ApplyHealthChange(50, HealthType::Damage, 20), 30);
  EXPECT_EQ(ApplyHealthChange(50, HealthType::none, 20), 50);
}

TEST_F(HealthTest, AHitToExactlyZeroKills) {
  AI_Controller& ai = SpawnAi(0, {0, 0});
  // The Ref turns false once the object is destroyed, which makes it usable after the step. The
  // plain references ai and h must not be touched from then on.
  Ref<GameObject> obj = &ai.gameObject();
  HealthManager& h = HealthOf(ai);
  h.health = 5;
  h.UpdateHealth(HealthType::Damage, 5, AttackerType::Player);
  Step();
  EXPECT_FALSE(obj) << "a computer-driven car at 0 is removed";

  PlayerController& player = SpawnPlayer(0, {-3, 0});
  HealthManager& ph = HealthOf(player);
  // Leaves exactly 0.5, so a death check that cut health to a whole number would wrongly kill the
  // car here.
  ph.UpdateHealth(HealthType::Damage, ph.health - 0.5f, AttackerType::AI);
  EXPECT_TRUE(player.canMove) << "0.5 left is alive";
  ph.UpdateHealth(HealthType::Damage, 0.5f, AttackerType::AI);
  EXPECT_EQ(ph.health, 0);
  EXPECT_FALSE(player.canMove);
  EXPECT_EQ(BodyOf(player).velocity(), Vec2(0, 0));
  EXPECT_TRUE(player.gameObject().isLive()) << "the player's car stays when dead";
}

TEST_F(HealthTest, OverkillClampsToZeroAndTheBarEmpties) {
  PlayerController& player = SpawnPlayer(0, {-3, 0});
  HealthManager& h = HealthOf(player);
  h.UpdateHealth(HealthType::Damage, 1000, AttackerType::AI);
  EXPECT_EQ(h.health, 0);
  EXPECT_EQ(h.healthBar->fillAmount(), 0);
}

TEST_F(HealthTest, HealingCapsAtTheMaximumAndShowsAFullBar) {
  PlayerController& player = SpawnPlayer(0, {-3, 0});
  HealthManager& h = HealthOf(player);
  h.UpdateHealth(HealthType::Damage, 30, AttackerType::AI);
  // The bar shows health as a share of the maximum: with a maximum of 120, 30 damage leaves 90 and
  // a fill of 0.75.
  EXPECT_FLOAT_EQ(h.healthBar->fillAmount(), (h.maxHealth - 30) / h.maxHealth);
  h.UpdateHealth(HealthType::Regen, 50, AttackerType::none);
  EXPECT_EQ(h.health, h.maxHealth);
  EXPECT_EQ(h.healthBar->fillAmount(), 1);
}

TEST_F(HealthTest, EveryChangeFlashesTheOverlayForHalfASecond) {
  PlayerController& player = SpawnPlayer(0, {-3, 0});
  HealthManager& h = HealthOf(player);
  ASSERT_TRUE(h.damageSprite);
  EXPECT_FALSE(h.damageSprite->gameObject().activeSelf());
  h.UpdateHealth(HealthType::Regen, 10, AttackerType::none);  // healing flashes too
  EXPECT_TRUE(h.damageSprite->gameObject().activeSelf());
  EXPECT_TRUE(h.damageSprite->enabled());
  // At 0.02 s a frame, 0.44 s is 22 frames, just short of the half second. Five more make 27
  // frames or 0.54 s, just past it.
  StepSeconds(0.44);
  EXPECT_TRUE(h.damageSprite->gameObject().activeSelf());
  StepSeconds(0.1);
  EXPECT_FALSE(h.damageSprite->gameObject().activeSelf());
}

TEST_F(HealthTest, TheDefenceShieldHoldsDamageBackAndTheNextChangeAfterItKills) {
  PlayerController& player = SpawnPlayer(0, {-3, 0});
  HealthManager& h = HealthOf(player);
  player.ApplyPowerUpToPlayer(PowerType::Shield_DFNS);
  ASSERT_TRUE(h.haveShield);
  EXPECT_TRUE(player.invincible);
  // The hit must exceed the car's maximum. With a maximum of 120, health becomes -80 and stays
  // there while the shield is up; the bar and the death check are held back.
  h.UpdateHealth(HealthType::Damage, 200, AttackerType::AI);
  EXPECT_EQ(h.health, h.maxHealth - 200) << "kept, not clamped";
  EXPECT_EQ(h.healthBar->fillAmount(), 1) << "not shown";
  EXPECT_TRUE(player.canMove) << "not dead";

  player.EndPower();
  EXPECT_FALSE(h.haveShield);
  EXPECT_TRUE(player.canMove) << "the end of the shield alone changes nothing";
  // Without the shield the usual rules apply again: -80 + 1 is still below 0, so health is set to
  // 0 and the car dies from a heal.
  h.UpdateHealth(HealthType::Regen, 1, AttackerType::none);  // any change, even a heal
  EXPECT_EQ(h.health, 0);
  EXPECT_FALSE(player.canMove);
}

TEST_F(HealthTest, RevivalGivesExactlyFiveHealth) {
  PlayerController& player = SpawnPlayer(4, {-3, 0});
  HealthManager& h = HealthOf(player);
  h.UpdateHealth(HealthType::Damage, 1000, AttackerType::AI);
  ASSERT_FALSE(player.canMove);
  h.RevivePlayerHealth();
  EXPECT_EQ(h.health, 5);
  EXPECT_FLOAT_EQ(h.healthBar->fillAmount(), 5 / h.maxHealth);
  EXPECT_TRUE(player.canMove);
}

TEST_F(HealthTest, MaximumHealthIsReadTruncatedAndSetWithoutTouchingHealth) {
  PlayerController& player = SpawnPlayer(0, {-3, 0});
  HealthManager& h = HealthOf(player);
  // The fraction is cut off, not rounded: 110.9 gives 110, 99.99 gives 99 and 0.5 gives 0.
  for (float m : {110.9f, 110.0f, 99.99f, 0.5f}) {
    h.maxHealth = m;
    EXPECT_EQ(h.GetMaxHealth(), static_cast<int>(m));
  }
  EXPECT_EQ(h.GetMaxHealth(), 0);
  h.maxHealth = 110.9f;
  EXPECT_EQ(h.GetMaxHealth(), 110);
  h.health = 40;
  Log::ClearHistory();
  h.SetMaxHealth(150);
  EXPECT_EQ(h.maxHealth, 150);
  EXPECT_EQ(h.health, 40);
  EXPECT_TRUE(Log::Contains("Setting Max health : 150"));
  // Sets the current health and leaves the maximum alone, the reverse of SetMaxHealth() above.
  h.AssignMaxHealthToAi(130);
  EXPECT_EQ(h.health, 130);
  EXPECT_EQ(h.maxHealth, 150);
}

TEST_F(HealthTest, RefillsAddAShareOfTheMaximumCappedByTheBar) {
  PlayerController& player = SpawnPlayer(0, {-3, 0});
  HealthManager& h = HealthOf(player);
  h.maxHealth = 200;
  h.health = 20;
  Log::ClearHistory();
  // The argument is a percentage of the maximum, not of current health: 25% of 200 is 50, and 20 +
  // 50 = 70. The later 100% would reach 270 and is capped at 200.
  h.ResetHealthValue(25);
  EXPECT_EQ(h.health, 70);
  EXPECT_TRUE(Log::Contains("this is percentage added : 50 : and this is new health : 70"));
  h.ResetHealthValue(100);
  EXPECT_EQ(h.health, 200);
  EXPECT_EQ(h.healthBar->fillAmount(), 1);
}

}  // namespace
}  // namespace rb::game
