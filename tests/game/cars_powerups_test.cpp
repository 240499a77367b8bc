// Power-up pickups in the arena: who takes them, what taking one does to the pickup and its effect.
#include "cars_fixture.h"

namespace rb::game {
namespace {

class PowerUpsTest : public test::CarsTest {
 protected:
  void SetUp() override {
    CarsTest::SetUp();
    BuildArena();
  }
};

TEST_F(PowerUpsTest, AComputerDrivenCarPassesOverAPickup) {
  GameObject& pickup = SpawnPickup(PowerType::Coins, {0, 0});
  // The pickup is tested through this handle before the plain reference is used again, since the
  // reference would dangle if the pickup had been destroyed.
  Ref<GameObject> handle = &pickup;
  AI_Controller& ai = SpawnAi(0, {-3, 0}, 0);
  ai.gameObject().AddComponent<test::RamDriver>();
  ASSERT_TRUE(StepUntil([&] { return PositionOf(ai).x > 2; }, 3)) << "nothing stopped the car";
  EXPECT_FALSE(ai.GetComponent<test::RamDriver>()->touched);
  ASSERT_TRUE(handle);
  // Still there is not enough: with its collider on and its place unchanged, the player can still
  // take it.
  EXPECT_TRUE(pickup.GetComponent<Collider2D>()->enabled());
  EXPECT_EQ(pickup.transform().position(), Vec3(0, 0, 0));
}

TEST_F(PowerUpsTest, ThePlayersCarTakesAPickupAndACoinsPickupLeavesItsEffect) {
  PlayerController& p = SpawnPlayer(0, {-3, 0});
  // Set half a unit off the car's line, so the effect's position tells the pickup's place from the
  // car's.
  Ref<GameObject> pickup = &SpawnPickup(PowerType::Coins, {-1, 0.5f});
  Input::SetAutomationAxes(1, 0);
  ASSERT_TRUE(StepUntil([&] { return !pickup; }, 3));
  Input::ClearAutomationAxes();
  EXPECT_EQ(p.power, PowerType::Coins);
  GameObject* fx = GameObject::Find("CoinsPickEffect");
  ASSERT_NE(fx, nullptr) << "the coin burst appears where the pickup was";
  EXPECT_EQ(fx->transform().position(), Vec3(-1, 0.5f, 0));
  Ref<GameObject> burst = fx;
  ASSERT_TRUE(StepUntil([&] { return !burst; }, 3)) << "and removes itself";
  // A coins pickup has nothing to switch off later, yet it goes through the same timed end as the
  // other powers.
  EXPECT_TRUE(p.IsInvoking("EndPower"));
}

TEST_F(PowerUpsTest, APickupIsTakenOnceThoughBothOfTheCarsCollidersMeetIt) {
  PlayerController& p = SpawnPlayer(0, {-3, 0});
  const float speed = p.speed;
  Ref<GameObject> pickup = &SpawnPickup(PowerType::Nitro, {-1.5f, 0});
  Input::SetAutomationAxes(1, 0);
  ASSERT_TRUE(StepUntil([&] { return !pickup; }, 3));
  // The extra steps give the car's second collider time to reach the pickup's place. Counted
  // twice, the nitro would leave the speed at + 4.
  Step(5);
  EXPECT_EQ(p.speed, speed + 2);
}

TEST_F(PowerUpsTest, EachPickupCarriesItsPowerOnAPowerTaggedTrigger) {
  for (const PowerType t : {PowerType::Coins, PowerType::Nitro, PowerType::Sheild_ATK, PowerType::Shield_DFNS,
                            PowerType::Health}) {
    GameObject& pickup = SpawnPickup(t, {0, 0});
    EXPECT_EQ(pickup.tag, "Power");
    auto* pu = pickup.GetComponent<PowerUpsController>();
    ASSERT_NE(pu, nullptr);
    EXPECT_EQ(pu->powerType, t);
    EXPECT_EQ(pu->coinsToAdd, 10);
    EXPECT_TRUE(pu->CoinsPickEffect);
    auto* trigger = pickup.GetComponent<CircleCollider2D>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    // Removed and stepped before the next one is spawned, because they all share the same spot.
    Destroy(pickup);
    Step();
  }
}

TEST_F(PowerUpsTest, WithoutAMatchControllerAPickupStays) {
  Ref<GameObject> pickup = &SpawnPickup(PowerType::Health, {0, 0});
  // The wait is long so that a pickup with a lifetime of its own would have run out.
  StepSeconds(12);
  EXPECT_TRUE(pickup);
}

}  // namespace
}  // namespace rb::game
