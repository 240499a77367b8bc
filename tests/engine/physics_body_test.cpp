// Rigid bodies in real Box2D worlds: velocity, body types, sleep, impulses, the transform kept in step
// both ways, membership of child colliders, time scale and bad input.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace rb::test {
namespace {

// Small scenes are built, their bodies are driven by velocity, force, transform or component
// changes, and after a counted number of steps the result is compared with values worked out by
// hand. A step lasts 0.02 s, so 50 of them make one second. Some changes act at once, such as an
// impulse or a new body type, while written fields and moved transforms are taken up by the next
// step. The tests therefore step before they check those.
class BodyTest : public PhysicsTest {};

struct VelocityCase {
  RigidbodyType2D type;
  Vec2 velocity;
  float seconds;
};

class VelocityMovesBody : public PhysicsTest, public ::testing::WithParamInterface<VelocityCase> {};

TEST_P(VelocityMovesBody, ByVelocityTimesTime) {
  const auto& c = GetParam();
  Rigidbody2D* body = nullptr;
  BuildScene([&](Scene& s) {
    auto& g = s.CreateObject("Mover");
    g.transform().setPosition({1, 2});
    body = &g.AddComponent<Rigidbody2D>(c.type);
    g.AddComponent<CircleCollider2D>(0.3f);
  });
  body->setVelocity(c.velocity);
  // Rounded, not cut off: the float division can land just below a whole number, and a plain cast
  // would then lose a step.
  Steps(static_cast<int>(std::lround(c.seconds / 0.02f)));
  Vec2 expected = Vec2{1, 2} + c.velocity * c.seconds;
  Vec2 at = body->transform().position().xy();
  EXPECT_NEAR(at.x, expected.x, 1e-3f);
  EXPECT_NEAR(at.y, expected.y, 1e-3f);
  // Compared exactly, because after a step the transform and the body must hold the same position,
  // not merely close ones.
  EXPECT_EQ(body->position(), at);
}

// From (1, 2) the cases end at (4, 0), (1, 5) and (-2, 3). The last shows that a kinematic body is
// carried by its velocity like a dynamic one.
INSTANTIATE_TEST_SUITE_P(Bodies, VelocityMovesBody,
                         ::testing::Values(VelocityCase{RigidbodyType2D::Dynamic, {3, -2}, 1.0f},
                                           VelocityCase{RigidbodyType2D::Dynamic, {0, 7.5f}, 0.4f},
                                           VelocityCase{RigidbodyType2D::Kinematic, {-1.5f, 0.5f}, 2.0f}));

TEST_F(BodyTest, StaticBodyStopsAndDynamicAgainMoves) {
  Rigidbody2D* body = nullptr;
  BuildScene([&](Scene& s) { body = &Brick(s); });
  body->setVelocity({2, 0});
  Steps(10);
  // Becoming static drops the velocity at once, without waiting for a step.
  body->setBodyType(RigidbodyType2D::Static);
  EXPECT_EQ(body->velocity(), Vec2{});
  Vec2 held = body->position();
  body->setVelocity({5, 5});  // ignored by a static body
  body->AddForce({100, 0}, ForceMode2D::Impulse);
  Steps(25);
  EXPECT_EQ(body->transform().position().xy(), held);
  EXPECT_EQ(body->bodyType(), RigidbodyType2D::Static);

  body->setBodyType(RigidbodyType2D::Dynamic);
  // Neither the old (2, 0) nor the (5, 5) refused while static comes back with the dynamic type.
  EXPECT_EQ(body->velocity(), Vec2{});  // back from rest
  body->setVelocity({0, 2});
  Steps(25);
  EXPECT_NEAR(body->transform().position().y - held.y, 1.0f, 1e-3f);
}

// A write through reflection bypasses setBodyType, so the body only finds out when the next step
// looks at the field.
TEST_F(BodyTest, BodyTypeFieldWrittenThroughReflectionTakesEffectAtTheNextStep) {
  Rigidbody2D* body = nullptr;
  BuildScene([&](Scene& s) { body = &Puck(s); });
  struct SetType : Reflector {
    // The value comes by reference, so assigning it writes the field. Other integer fields pass
    // through unchanged.
    void Int(std::string_view n, long long& v) override {
      if (n == "bodyType") v = static_cast<long long>(RigidbodyType2D::Static);
    }
  } set;
  body->setVelocity({1, 0});
  body->reflect(set);
  Steps(1);
  EXPECT_EQ(body->velocity(), Vec2{});
}

TEST_F(BodyTest, SleepStopsASlidingBodyUntilSomethingWakesIt) {
  Rigidbody2D* body = nullptr;
  BuildScene([&](Scene& s) { body = &Brick(s); });
  body->AddForce({150, 0}, ForceMode2D::Impulse);  // mass 1: sliding at 150 units/s, capped by Box2D
  Steps(5);
  ASSERT_GT(body->velocity().x, 50.0f);
  body->Sleep();
  EXPECT_TRUE(body->IsSleeping());
  EXPECT_EQ(body->velocity(), Vec2{});
  Vec2 held = body->transform().position().xy();
  Steps(20);
  EXPECT_EQ(body->transform().position().xy(), held);
  EXPECT_TRUE(body->IsSleeping());

  body->setVelocity({1, 0});  // a velocity wakes it
  EXPECT_FALSE(body->IsSleeping());
  Steps(10);
  // 1 unit/s for 10 steps is 0.2 units, so 0.15 leaves a little slack.
  EXPECT_GT(body->transform().position().x, held.x + 0.15f);
}

TEST_F(BodyTest, SleepModes) {
  Rigidbody2D *never = nullptr, *asleep = nullptr, *awake = nullptr;
  BuildScene([&](Scene& s) {
    auto make = [&](const char* name, RigidbodySleepMode2D mode, float x) {
      auto& g = s.CreateObject(name);
      g.transform().setPosition({x, 0});
      auto& body = g.AddComponent<Rigidbody2D>();
      body.sleepMode = mode;
      g.AddComponent<CircleCollider2D>(0.3f);
      return &body;
    };
    // Placed 2 apart with radius 0.3, the three never touch and can't wake one another.
    never = make("Never", RigidbodySleepMode2D::NeverSleep, 0);
    asleep = make("Asleep", RigidbodySleepMode2D::StartAsleep, 2);
    awake = make("Awake", RigidbodySleepMode2D::StartAwake, 4);
  });
  // Asked before any step: the start modes already hold when the scene has been built.
  EXPECT_TRUE(asleep->IsSleeping());
  EXPECT_FALSE(awake->IsSleeping());
  // Box2D puts a body to sleep after about half a second at rest, so one second is ample for the
  // one allowed to.
  Steps(50);  // a second at rest
  EXPECT_FALSE(never->IsSleeping());
  EXPECT_TRUE(awake->IsSleeping());
  // Start awake again (as a bounce does before pushing) lets it sleep later, and a push wakes it.
  awake->sleepMode = RigidbodySleepMode2D::StartAwake;
  awake->AddForce({10, 0}, ForceMode2D::Impulse);
  EXPECT_FALSE(awake->IsSleeping());
}

TEST_F(BodyTest, ImpulseChangesVelocityByImpulseOverMass) {
  Rigidbody2D* body = nullptr;
  BuildScene([&](Scene& s) {
    auto& g = s.CreateObject("Car");
    body = &g.AddComponent<Rigidbody2D>();
    body->mass = 4;
    g.AddComponent<BoxCollider2D>(Vec2{1, 0.6f});
  });
  EXPECT_FLOAT_EQ(body->currentMass(), 4);
  // An impulse acts without a step: 8 / 4 = 2 and -4 / 4 = -1 can be read straight away.
  body->AddForce({8, -4}, ForceMode2D::Impulse);
  EXPECT_NEAR(body->velocity().x, 2, 1e-5f);
  EXPECT_NEAR(body->velocity().y, -1, 1e-5f);
  // A force acts over one step: 40 N for 0.02 s on 4 kg adds 0.2 units/s.
  body->AddForce({40, 0}, ForceMode2D::Force);
  Steps(1);
  EXPECT_NEAR(body->velocity().x, 2.2f, 1e-4f);
}

TEST_F(BodyTest, MassFieldAndAutoMass) {
  Rigidbody2D* body = nullptr;
  BuildScene([&](Scene& s) {
    auto& g = s.CreateObject("Car");
    body = &g.AddComponent<Rigidbody2D>();
    auto& box = g.AddComponent<BoxCollider2D>(Vec2{2, 1});
    box.density = 3;
  });
  // The density of 3 has no say yet; without auto mass the mass field's default of 1 counts.
  EXPECT_FLOAT_EQ(body->currentMass(), 1);
  body->useAutoMass = true;
  Steps(1);
  EXPECT_NEAR(body->currentMass(), 6.0f, 1e-3f);  // area 2 x density 3
  body->useAutoMass = false;
  body->mass = 2.5f;
  Steps(1);
  EXPECT_FLOAT_EQ(body->currentMass(), 2.5f);
  body->mass = -1;  // refused: mass 1 and one error line
  Steps(3);
  EXPECT_FLOAT_EQ(body->currentMass(), 1);
  EXPECT_TRUE(Log::Contains("mass -1 is not positive; using 1"));
}

TEST_F(BodyTest, LinearDragSlowsTheBody) {
  Rigidbody2D* body = nullptr;
  BuildScene([&](Scene& s) { body = &Puck(s); });
  body->linearDrag = 2;
  body->setVelocity({4, 0});
  // Drag 2 over one second leaves about 4 x e^-2 = 0.54 units/s, well within the two bounds below.
  Steps(50);
  EXPECT_LT(body->velocity().x, 1.0f);
  EXPECT_GT(body->velocity().x, 0.2f);
}

TEST_F(BodyTest, MovedTransformTeleportsTheBodyAndStepsWriteThePoseBack) {
  Rigidbody2D* body = nullptr;
  BuildScene([&](Scene& s) { body = &Brick(s); });
  Transform& t = body->transform();
  t.setPosition({5, -3});
  t.setRotation(90);
  Steps(1);
  EXPECT_NEAR(body->position().x, 5, 1e-5f);
  EXPECT_NEAR(body->position().y, -3, 1e-5f);
  EXPECT_NEAR(body->rotation(), 90, 1e-4f);
  EXPECT_FLOAT_EQ(t.rotation(), 90);  // an unturned body leaves the degrees as written
  // The collider went along: it is found at the new place, lying along y.
  EXPECT_EQ(Physics2D::OverlapCircleAll({5, -3.45f}, 0).size(), 1u);
  EXPECT_TRUE(Physics2D::OverlapCircleAll({5.45f, -3}, 0).empty());

  // Without this the spin would slow down and miss its mark: 90 degrees/s for one second must add
  // a full 90 to the 90 already there.
  body->angularDrag = 0;
  body->setAngularVelocity(90);
  body->setVelocity({1, 0});
  Steps(50);
  EXPECT_NEAR(t.position().x, 6, 1e-3f);
  EXPECT_NEAR(t.rotation(), 180, 0.05f);
  EXPECT_NEAR(body->angularVelocity(), 90, 1e-3f);
}

TEST_F(BodyTest, BodyOnAChildObjectFollowsItsParent) {
  Rigidbody2D* body = nullptr;
  GameObject* parent = nullptr;
  BuildScene([&](Scene& s) {
    parent = &s.CreateObject("Arena");
    parent->transform().setPosition({10, 0});
    auto& g = s.CreateObject("Car", &parent->transform());
    g.transform().setLocalPosition({1, 1});
    body = &g.AddComponent<Rigidbody2D>();
    g.AddComponent<CircleCollider2D>(0.3f);
  });
  // The body lives in world space: the parent's 10 plus the local 1.
  EXPECT_NEAR(body->position().x, 11, 1e-5f);
  body->setVelocity({0, 1});
  Steps(50);
  // The step writes back a world position, yet the local one must come out right too: 1 + 1 unit/s
  // for one second = 2.
  EXPECT_NEAR(body->transform().localPosition().y, 2, 1e-3f);
  // Only the parent moves, but the car's world position changes with it, and the next step takes
  // the body to 0 + 1 = 1.
  parent->transform().setPosition({0, 0});
  Steps(1);
  EXPECT_NEAR(body->position().x, 1, 1e-3f);
}

TEST_F(BodyTest, CollidersBelowABodyAreItsParts) {
  Car car;
  GameObject* loose = nullptr;
  BuildScene([&](Scene& s) {
    car = MakeCar(s, "Car", {0, 0});
    loose = &s.CreateObject("Rock");
    loose->AddComponent<CircleCollider2D>(0.2f);
    loose->transform().setPosition({5, 5});
  });
  EXPECT_EQ(car.shell->attachedRigidbody(), car.body);
  EXPECT_EQ(car.bumperCollider->attachedRigidbody(), car.body);
  EXPECT_EQ(loose->GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
  // The rock has a collider but no rigid body, so it adds to the colliders (shell, bumper, rock)
  // and not to the bodies.
  EXPECT_EQ(World().bodyCount(), 1u);
  EXPECT_EQ(World().colliderCount(), 3u);
  // The bumper moves with the car.
  car.body->setVelocity({0, 2});
  Steps(25);
  // 25 steps at 2 units/s bring the car to y = 1, where a point just ahead of its middle must hit
  // the bumper.
  EXPECT_EQ(Physics2D::OverlapCircle({0.53f, 1}, 0.0f), car.bumperCollider);
}

TEST_F(BodyTest, BodyAddedLaterTakesOverCollidersAndRemovedBodyLeavesThemStatic) {
  GameObject* g = nullptr;
  BuildScene([&](Scene& s) {
    g = &s.CreateObject("Crate");
    g->AddComponent<BoxCollider2D>(Vec2{1, 1});
    // A collider on a child object, to show that a body added later claims those below it as well
    // as its own.
    s.CreateObject("Lid", &g->transform()).AddComponent<CircleCollider2D>(0.2f);
  });
  auto* box = g->GetComponent<BoxCollider2D>();
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  auto& body = g->AddComponent<Rigidbody2D>();
  EXPECT_EQ(box->attachedRigidbody(), &body);
  EXPECT_EQ(g->transform().GetChild(0)->gameObject().GetComponent<Collider2D>()->attachedRigidbody(), &body);
  body.setVelocity({1, 0});
  Steps(50);
  EXPECT_NEAR(g->transform().position().x, 1, 1e-3f);

  Destroy(body);
  // Destruction is carried out in the frame, so the counts are only right after it.
  Frames(1);
  EXPECT_EQ(World().bodyCount(), 0u);
  EXPECT_EQ(World().colliderCount(), 2u);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  // The box stays where the body had carried it, at x = 1, and doesn't fall back to its starting
  // place.
  EXPECT_EQ(Physics2D::OverlapCircle({1, 0}, 0.0f), box);

  // A switched-off body takes its colliders out of physics.
  auto& second = g->AddComponent<Rigidbody2D>();
  EXPECT_EQ(World().colliderCount(), 2u);
  // Unlike removal, which left both colliders behind as static ones, switching off takes them out
  // until the body is on again.
  second.setEnabled(false);
  EXPECT_EQ(World().colliderCount(), 0u);
  second.setEnabled(true);
  EXPECT_EQ(World().colliderCount(), 2u);
}

TEST_F(BodyTest, TimeScaleZeroFreezesPhysics) {
  Rigidbody2D* body = nullptr;
  BuildScene([&](Scene& s) { body = &Puck(s); });
  body->setVelocity({1, 0});
  Time::setTimeScale(0);
  // Frames go by here whether or not physics advances, which is how a standstill can be seen.
  Frames(60);
  EXPECT_EQ(body->transform().position().x, 0);
  Time::setTimeScale(1);
  Seconds(1);
  // At 1 unit/s a step is worth 0.02 units, so the tolerance allows for one step more or less in
  // the second.
  EXPECT_NEAR(body->transform().position().x, 1, 0.03f);
}

TEST_F(BodyTest, BadNumbersAreRefusedWithOneLine) {
  Rigidbody2D* body = nullptr;
  BuildScene([&](Scene& s) { body = &Puck(s); });
  body->setVelocity({1, 0});
  body->setVelocity({std::nanf(""), 0});
  // Both bad calls must leave the velocity of (1, 0) alone; the ten steps further down cover 0.2
  // units because of it.
  body->AddForce({INFINITY, 0}, ForceMode2D::Impulse);
  EXPECT_TRUE(Log::Contains("Rigidbody2D on 'Car': velocity ("));
  EXPECT_TRUE(Log::Contains("is not a number; ignored"));
  body->transform().setPosition({std::nanf(""), 0});
  Steps(10);
  EXPECT_NEAR(body->position().x, 0.2f, 1e-3f);  // carried on from where it was
  EXPECT_TRUE(Log::Contains("is not a number; the body stays where it was"));
  // A good position is accepted again after the bad one: the body jumps to 0 and one step takes it
  // to 0.02.
  body->transform().setPosition({0, 0});
  Steps(1);
  EXPECT_NEAR(body->position().x, 0.02f, 1e-3f);
}

TEST_F(BodyTest, ObjectKeptAcrossSceneLoadsKeepsItsBody) {
  Rigidbody2D* body = nullptr;
  SceneManager::Register("Second", 91, [](Scene& s) { s.CreateObject("Floor"); });
  BuildScene([&](Scene& s) {
    body = &Puck(s, "Keeper");
    s.CreateObject("Wall").AddComponent<BoxCollider2D>();
  });
  // Must be called before the load, or the body would go with the old scene.
  SceneManager::DontDestroyOnLoad(body->gameObject());
  SceneManager::LoadScene("Second");
  // LoadScene only asks for the change; the frame makes it.
  Frames(1);
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "Second");
  ASSERT_TRUE(body->isSimulated());
  // Read after the load, so that movement before it doesn't count.
  Vec2 from = body->position();
  body->setVelocity({2, 0});
  Steps(25);
  EXPECT_NEAR(body->position().x - from.x, 1, 1e-3f);
  // Exactly one hit: the body's collider came along once, neither lost nor doubled.
  EXPECT_EQ(Physics2D::OverlapCircleAll(body->position(), 0.1f).size(), 1u);
}

}  // namespace
}  // namespace rb::test
