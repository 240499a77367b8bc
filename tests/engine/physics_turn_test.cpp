// Turning a body with MoveRotation: the heading is reached in the next physics step through the body's
// angular velocity (fixed-rotation cars included), which is taken back after the step; a turn of more
// than a quarter, a body against a wall and a body outside a world are placed as setRotation does.
#include <box2d/box2d.h>

#include <functional>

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

// Whether a car touches something solid decides how it turns: by velocity when free, placed when
// against a wall. What changed since the car last touched must count: a wall gone, switched off or
// made a trigger, the car taken out of the world and put back elsewhere.
TEST_F(TurnTest, ATurnIsPlacedOnlyWhileTheCarTouchesSomethingSolid) {
  struct Case {
    const char* name;
    bool wall, trigger;
    std::function<void(Car&, GameObject&)> change;
    bool placed;
  } cases[] = {
      {"free", false, false, nullptr, false},
      {"against a wall", true, false, nullptr, true},
      {"inside a trigger zone", true, true, nullptr, false},
      {"the wall destroyed", true, false, [](Car&, GameObject& w) { Destroy(w); }, false},
      {"the wall switched off", true, false, [](Car&, GameObject& w) { w.SetActive(false); }, false},
      {"the wall made a trigger", true, false,
       [](Car&, GameObject& w) { w.GetComponent<BoxCollider2D>()->isTrigger = true; }, false},
      {"the car's body off and on again away from the wall", true, false,
       [](Car& car, GameObject&) {
         car.body->setEnabled(false);
         car.root->transform().setPosition({0, -3});
         car.body->setEnabled(true);
       },
       false},
      {"the car's body off and on again at the wall", true, false,
       [](Car& car, GameObject&) {
         car.body->setEnabled(false);
         car.body->setEnabled(true);
       },
       true},
  };
  for (const Case& c : cases) {
    Car car;
    GameObject* wall = nullptr;
    BuildScene(
        [&](Scene& s) {
          car = MakeCar(s, "Car", {0, 0});
          wall = &Block(s, "Wall", {0, c.wall ? 0.55f : 5.0f}, {4, 0.5f}, c.trigger);
        },
        "TurnWay", 92);
    Steps(2);
    if (c.change) {
      c.change(car, *wall);
      Steps(2);  // the wall's change seen by the world, the contacts updated
    }
    car.body->MoveRotation(20);
    float spin = 0, heading = 0;
    World().beforeBox2dStep = [&](const b2World&) {
      spin = car.body->angularVelocity();
      heading = car.body->rotation();
    };
    Steps(1);
    World().beforeBox2dStep = nullptr;
    if (c.placed) {
      EXPECT_FLOAT_EQ(spin, 0) << c.name;
      EXPECT_NEAR(heading, 20, 1e-3f) << c.name << ": placed before the step";
    } else {
      EXPECT_GT(spin, 0) << c.name << ": turned by velocity";
      EXPECT_NEAR(heading, 0, 1e-3f) << c.name;
    }
    EXPECT_NEAR(car.root->transform().rotation(), 20, 1e-3f) << c.name;
  }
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
