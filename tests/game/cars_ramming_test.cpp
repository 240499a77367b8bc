// Ramming through real physics: cars built by their templates touch in Box2D and their bumpers deal
// the damage, record who dealt it and throw the cars apart.
#include "cars_fixture.h"

namespace rb::game {
namespace {

class RammingTest : public test::CarsTest {
 protected:
  void SetUp() override {
    CarsTest::SetUp();
    BuildArena();
  }
  // The player's car at `from` drives along +x until its health or the target's changes.
  void PlayerRams(PlayerController& player, HealthManager& target) {
    const float before = target.health, own = HealthOf(player).health;
    Input::SetAutomationAxes(1, 0);
    ASSERT_TRUE(StepUntil([&] { return target.health != before || HealthOf(player).health != own; }, 4));
    Input::ClearAutomationAxes();
  }
};

TEST_F(RammingTest, BumperOnBodyTakesTheBumpersDamageFromTheStruckCarOnly) {
  PlayerController& player = SpawnPlayer(0, {-3, 0});
  AI_Controller& ai = SpawnAi(0, {0, 0}, 90);  // side on: the player's bumper meets its body
  const float damage = player.attacker->damageAmount;
  const float aiBefore = HealthOf(ai).health;
  PlayerRams(player, HealthOf(ai));
  Step(5);
  EXPECT_FLOAT_EQ(HealthOf(ai).health, aiBefore - damage);
  EXPECT_FLOAT_EQ(HealthOf(player).health, HealthOf(player).maxHealth);
  EXPECT_EQ(HealthOf(ai).attacker, AttackerType::Player);
  EXPECT_EQ(HealthOf(player).attacker, AttackerType::none);
  // The player's own collision handling took the contact with a car body.
  EXPECT_TRUE(player.isBouncing);
  EXPECT_FALSE(player.canMove);
}

TEST_F(RammingTest, BumperOnBumperTakesTheSumFromBothCars) {
  PlayerController& player = SpawnPlayer(0, {-2.5f, 0});
  AI_Controller& ai = SpawnAi(1, {1.5f, 0}, 180);  // head on
  player.attacker->damageAmount = 5;
  ai.attacker->damageAmount = 8;
  const float p0 = HealthOf(player).health, a0 = HealthOf(ai).health;
  PlayerRams(player, HealthOf(ai));
  Step(5);
  EXPECT_FLOAT_EQ(HealthOf(player).health, p0 - 13);
  EXPECT_FLOAT_EQ(HealthOf(ai).health, a0 - 13);
}

TEST_F(RammingTest, TheRecordedAttackerFollowsTheLastChange) {
  PlayerController& player = SpawnPlayer(0, {-3, 0});
  AI_Controller& target = SpawnAi(0, {0, 0}, 90);
  HealthManager& h = HealthOf(target);
  PlayerRams(player, h);
  EXPECT_EQ(h.attacker, AttackerType::Player);

  // Another computer-driven car rams it from the other side.
  AI_Controller& other = SpawnAi(2, {2.5f, 0}, 180);
  auto& driver = other.gameObject().AddComponent<test::RamDriver>();
  driver.direction = {-1, 0};
  const float before = h.health;
  ASSERT_TRUE(StepUntil([&] { return h.health != before; }, 4));
  EXPECT_FLOAT_EQ(h.health, before - other.attacker->damageAmount);
  EXPECT_EQ(h.attacker, AttackerType::AI);

  // A change nobody dealt (a health pickup, the idle penalty) records none.
  h.UpdateHealth(HealthType::Regen, 1, AttackerType::none);
  EXPECT_EQ(h.attacker, AttackerType::none);
}

// Whether such a kill counts for the player is in cars_battle_test (it needs the registry).
TEST_F(RammingTest, AComputerDrivenCarRammedToZeroByAnotherIsRemoved) {
  AI_Controller& victim = SpawnAi(0, {0, 0}, 90);
  AI_Controller& killer = SpawnAi(3, {-3, 0}, 0);
  HealthOf(victim).health = killer.attacker->damageAmount;  // one hit left
  Ref<GameObject> victimObj = &victim.gameObject();
  killer.gameObject().AddComponent<test::RamDriver>();
  ASSERT_TRUE(StepUntil([&] { return !victimObj; }, 4)) << "the car killed by a ram is removed";
  EXPECT_EQ(killer.attacker->attackerType, AttackerType::AI);
}

TEST_F(RammingTest, TheAttackShieldDoublesTheDamageAndHalvesItBack) {
  PlayerController& player = SpawnPlayer(0, {-3, 0});
  const float base = player.attacker->damageAmount;
  player.ApplyPowerUpToPlayer(PowerType::Sheild_ATK);
  EXPECT_TRUE(player.Shield_ATK->activeSelf());
  AI_Controller& ai = SpawnAi(0, {0, 0}, 90);
  const float before = HealthOf(ai).health;
  PlayerRams(player, HealthOf(ai));
  EXPECT_FLOAT_EQ(HealthOf(ai).health, before - 2 * base);

  player.EndPower();
  EXPECT_FALSE(player.Shield_ATK->activeSelf());
  EXPECT_FLOAT_EQ(player.attacker->damageAmount, base);
  EXPECT_EQ(player.power, PowerType::none);
}

// One ram: `rammer` drives straight at `struck`; the velocities just after the first contact.
struct RamResult {
  Vec2 rammerVelocity, struckVelocity;
  Vec2 struckVelocityAfterRest;
};

TEST_F(RammingTest, TheSameRamAtTwoPlacesPushesTheSameWayAndApart) {
  struct Place {
    Vec2 rammerAt, struckAt;
  };
  // The same layout (rammer facing +x, 2.5 units behind a side-on car) at two places of the arena.
  const Place places[] = {{{-5, -2.5f}, {-2.5f, -2.5f}}, {{2, 2}, {4.5f, 2}}};
  std::vector<RamResult> results;
  for (const Place& p : places) {
    AI_Controller& rammer = SpawnAi(0, p.rammerAt, 0);
    AI_Controller& struck = SpawnAi(1, p.struckAt, 90);
    auto& driver = rammer.gameObject().AddComponent<test::RamDriver>();
    const float before = HealthOf(struck).health;
    ASSERT_TRUE(StepUntil([&] { return HealthOf(struck).health != before; }, 4));
    RamResult r;
    r.rammerVelocity = BodyOf(rammer).velocity();
    r.struckVelocity = BodyOf(struck).velocity();
    StepSeconds(Attacker::kRestDelay + 0.02);
    r.struckVelocityAfterRest = BodyOf(struck).velocity();
    results.push_back(r);
    Destroy(rammer.gameObject());
    Destroy(struck.gameObject());
    Step();
    (void)driver;
  }
  ASSERT_EQ(results.size(), 2u);
  for (const RamResult& r : results) {
    EXPECT_LT(r.rammerVelocity.x, 0) << "the rammer recoils";
    EXPECT_GT(r.struckVelocity.x, 0) << "the struck car is pushed away from the rammer";
    EXPECT_NEAR(r.rammerVelocity.magnitude(), Attacker::kBounceSpeed, 0.01f);
    EXPECT_EQ(r.struckVelocityAfterRest, Vec2(0, 0)) << "put to rest 0.2 s later";
  }
  const Vec2 a = results[0].struckVelocity.normalized(), b = results[1].struckVelocity.normalized();
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(results[0].struckVelocity.magnitude(), results[1].struckVelocity.magnitude(), 1e-3f);
}

TEST(BouncePushTest, ThePushPointsAwayFromTheRammerWhateverTheDistance) {
  struct Case {
    Vec2 forward, fromStruckToRammer, push;
  };
  const Case cases[] = {
      {{1, 0}, {-1, 0}, {1.5f, 0}},   // head on: straight through
      {{1, 0}, {-40, 0}, {1.5f, 0}},  // the distance does not matter
      {{0, 1}, {0, -2}, {0, 1.5f}},   // any heading
      {{1, 0}, {-1, -1}, {0, 1.5f}},  // glancing: mirrored off the contact normal
      {{1, 0}, {0, 0}, {1.5f, 0}},    // no normal known: along the bumper
  };
  for (const Case& c : cases) {
    const Vec2 k = BouncePush(c.forward, c.fromStruckToRammer);
    EXPECT_NEAR(k.x, c.push.x, 1e-4f);
    EXPECT_NEAR(k.y, c.push.y, 1e-4f);
    EXPECT_LE(Vec2::Dot(k, c.fromStruckToRammer), 1e-4f);
  }
}

}  // namespace
}  // namespace rb::game
