// The behaviour every car shares: the drive to its start spot and the post-collision sequence (lost
// control, scale pulse, camera shake), through real wall and car contacts.
#include "cars_fixture.h"
#include "engine/render/Camera.h"
#include "game/cars/CameraShake.h"

namespace rb::game {
namespace {

class ActorTest : public test::CarsTest {
 protected:
  void SetUp() override {
    CarsTest::SetUp();
    BuildArena([this](Scene& s) {
      GameObject& cam = s.CreateObject("Main Camera");
      cam.tag = "MainCamera";
      cam.AddComponent<Camera>().orthographicSize = 4.02f;
      shake = &cam.AddComponent<CameraShake>();
    });
  }
  // The player's car driven into the right-hand wall until its first accepted collision.
  PlayerController& IntoTheWall() {
    PlayerController& p = SpawnPlayer(0, {5.5f, 0});
    Input::SetAutomationAxes(1, 0);
    EXPECT_TRUE(StepUntil([&] { return p.isCollided; }, 2));
    Input::ClearAutomationAxes();
    return p;
  }
  Ref<CameraShake> shake;
};

TEST_F(ActorTest, AWallContactTakesControlAwayForTwoSecondsWithAPulseAndAShake) {
  PlayerController& p = IntoTheWall();
  const double hitAt = Time::time();
  EXPECT_TRUE(p.isBouncing);
  EXPECT_FALSE(p.canMove);
  EXPECT_NEAR(p.transform().localScale().x, 1.05f, 1e-5f);
  EXPECT_NEAR(p.transform().localScale().y, 1.05f, 1e-5f);
  EXPECT_TRUE(shake->canShake);
  EXPECT_FLOAT_EQ(shake->shakeAmount, 0.03f);

  // Input is ignored meanwhile.
  Input::SetAutomationAxes(-1, 0);
  Step();
  EXPECT_NE(BodyOf(p).velocity().x, -p.speed);
  Input::ClearAutomationAxes();

  ASSERT_TRUE(StepUntil([&] { return p.canMove; }, 3));
  EXPECT_NEAR(Time::time() - hitAt, p.waitDuration, 0.03);
  EXPECT_FALSE(p.isBouncing);
  EXPECT_FALSE(p.isCollided);
  EXPECT_NEAR(p.transform().localScale().x, 1.0f, 1e-5f);
}

TEST_F(ActorTest, ASecondCollisionWithinTheSequenceChangesNothing) {
  PlayerController& p = IntoTheWall();
  const double hitAt = Time::time();
  StepSeconds(0.3);
  shake->canShake = false;
  auto& contacts = p.gameObject().AddComponent<test::ContactLog>();
  // A car body slams into the player's side one second into the sequence.
  AI_Controller& other = SpawnAi(2, {p.transform().position().x - 0.3f, 2.5f}, 0);
  other.canMove = false;  // the rammer's own collision sequence would shake the camera too
  other.gameObject().AddComponent<test::RamDriver>().direction = {0, -1};  // sideways, body first
  ASSERT_TRUE(StepUntil([&] { return other.GetComponent<test::RamDriver>()->touched; }, 2));
  Step();
  ASSERT_TRUE(contacts.saw("Player")) << "a car body touched the player's car";
  EXPECT_FALSE(shake->canShake) << "no second shake";
  EXPECT_NEAR(p.transform().localScale().x, 1.05f, 1e-5f) << "no second pulse";
  ASSERT_TRUE(StepUntil([&] { return p.canMove; }, 3));
  EXPECT_NEAR(Time::time() - hitAt, p.waitDuration, 0.03) << "control comes back on time";
  EXPECT_NEAR(p.transform().localScale().x, 1.0f, 1e-5f);
}

TEST_F(ActorTest, ACarThatCannotMoveIgnoresCollisions) {
  PlayerController& p = SpawnPlayer(0, {5.5f, 0});
  auto& contacts = p.gameObject().AddComponent<test::ContactLog>();
  p.canMove = false;  // waiting for the countdown
  AI_Controller& other = SpawnAi(2, {5.2f, 2.5f}, 0);
  other.canMove = false;  // the rammer's own collision sequence would shake the camera too
  other.gameObject().AddComponent<test::RamDriver>().direction = {0, -1};  // sideways, body first
  ASSERT_TRUE(StepUntil([&] { return other.GetComponent<test::RamDriver>()->touched; }, 3));
  Step(3);
  ASSERT_TRUE(contacts.saw("Player"));
  EXPECT_FALSE(p.isCollided);
  EXPECT_FALSE(p.isBouncing);
  EXPECT_FALSE(shake->canShake);
  EXPECT_EQ(p.transform().localScale(), Vec3(1, 1, 1));
}

TEST_F(ActorTest, TheDriveToTheStartSpotRunsAtOneUnitASecondAtNormalSpeed) {
  PlayerController& p = SpawnPlayer(0, {-3, 0}, 0, /*release=*/false);
  p.MoveToWardsAPoint(Vec3(-1, 0, 0), true);
  Time::setTimeScale(0.7f);  // a jump had slowed the game
  Step();
  EXPECT_EQ(Time::timeScale(), 1);
  const float startX = PositionOf(p).x;
  StepSeconds(1);
  EXPECT_NEAR(PositionOf(p).x - startX, 1.0f, 0.03f);
  EXPECT_TRUE(p.canMoveToThePoint);
  ASSERT_TRUE(StepUntil([&] { return !p.canMoveToThePoint; }, 2));
  EXPECT_EQ(p.transform().position(), Vec3(-1, 0, 0));
  Time::setTimeScale(0.5f);
  Step();
  EXPECT_EQ(Time::timeScale(), 0.5f) << "once there, the time scale is left alone";
}

TEST_F(ActorTest, ThePauseHoldsWhileACarDrivesToItsStartSpot) {
  PlayerController& p = SpawnPlayer(0, {-3, 0}, 0, /*release=*/false);
  p.MoveToWardsAPoint(Vec3(-1, 0, 0), true);
  Step();
  const float x = PositionOf(p).x;
  Time::setTimeScale(0);  // the pause panel opened during the approach
  StepSeconds(1);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(PositionOf(p).x, x);
  Time::setTimeScale(1);
  StepSeconds(0.5);
  EXPECT_GT(PositionOf(p).x, x);
}

TEST_F(ActorTest, TheDeathEffectAppearsWhereTheCarIsAndRemovesItself) {
  PlayerController& p = SpawnPlayer(0, {2, 1}, 30, /*release=*/false);
  ASSERT_TRUE(p.DeathParticles);
  p.DeathEffect();
  GameObject* fx = GameObject::Find("DeathParticles");
  ASSERT_NE(fx, nullptr);
  Ref<GameObject> handle = fx;
  EXPECT_NEAR(fx->transform().position().x, 2, 1e-5f);
  EXPECT_NEAR(fx->transform().position().y, 1, 1e-5f);
  EXPECT_NEAR(fx->transform().rotation(), 30, 1e-4f);
  ASSERT_TRUE(StepUntil([&] { return !handle; }, 3));
}

}  // namespace
}  // namespace rb::game
