// Turning a body with MoveRotation: the heading is reached in the next physics step through the body's
// angular velocity (fixed-rotation cars included), which is taken back after the step; a turn of more
// than a quarter, a body against a wall and a body outside a world are placed as setRotation does.
#include "physics_fixture.h"

namespace rb::test {
namespace {

class TurnTest : public PhysicsTest {};

TEST_F(TurnTest, AFreeCarReachesItsHeadingInTheNextStepAndStopsTurning) {
  struct Case {
    float from, to;
  } cases[] = {{0, 30}, {0, -45}, {170, -170}, {-90, -10}, {350, 20}, {0, 120}, {0, 180}};
  for (const Case& c : cases) {
    Car car;
    BuildScene([&](Scene& s) { car = MakeCar(s, "Car", {0, 0}, c.from); }, "Turn", 91);
    Steps(1);
    car.body->setVelocity({2, 1});
    car.body->MoveRotation(c.to);
    EXPECT_FLOAT_EQ(car.root->transform().rotation(), c.from) << "not before the step";
    Steps(1);
    EXPECT_NEAR(Mathf::DeltaAngle(car.root->transform().rotation(), c.to), 0, 1e-3f)
        << c.from << " to " << c.to;
    EXPECT_NEAR(Mathf::DeltaAngle(car.body->rotation(), c.to), 0, 1e-3f);
    EXPECT_NEAR(car.body->velocity().x, 2, 1e-4f) << "the turn leaves the velocity alone";
    Steps(3);
    EXPECT_NEAR(Mathf::DeltaAngle(car.root->transform().rotation(), c.to), 0, 1e-3f) << "no spin left over";
    EXPECT_FLOAT_EQ(car.body->angularVelocity(), 0);
  }
}

TEST_F(TurnTest, ACarAgainstAWallReachesItsHeadingAndABodyOutsideAWorldTurnsAtOnce) {
  Car car;
  BuildScene([&](Scene& s) {
    car = MakeCar(s, "Car", {0, 0});
    Block(s, "Wall", {0, 0.55f}, {4, 0.5f});  // touching the car's top side
  });
  Steps(2);
  car.body->MoveRotation(20);
  Steps(1);
  EXPECT_NEAR(car.root->transform().rotation(), 20, 1e-3f);

  Rigidbody2D& loose = SceneManager::GetActiveScene().CreateObject("Loose").AddComponent<Rigidbody2D>();
  loose.setEnabled(false);  // out of the world
  loose.MoveRotation(33);
  EXPECT_FLOAT_EQ(loose.transform().rotation(), 33) << "no world: placed at once";
}

TEST_F(TurnTest, ANonNumberIsRefusedWithOneLine) {
  Car car;
  BuildScene([&](Scene& s) { car = MakeCar(s, "Car", {0, 0}, 10); });
  Steps(1);
  car.body->MoveRotation(std::nanf(""));
  Steps(1);
  EXPECT_FLOAT_EQ(car.root->transform().rotation(), 10);
  int lines = 0;
  for (const auto& l : Log::History()) lines += l.text.find("is not a number") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace rb::test
