// Contact and trigger events in real Box2D worlds: who is told, with which object, tag, body and normal;
// triggers; disabled colliders; changes made inside callbacks.
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_fixture.h"

namespace rb::test {
namespace {

class ContactsTest : public PhysicsTest {};

bool IsUnit(Vec2 v) { return std::fabs(v.magnitude() - 1.0f) < 1e-4f; }

TEST_F(ContactsTest, BumperHittingBodyNamesTheBumperOnOneSideAndTheBodyOnTheOther) {
  Car a, b;
  TwoCars(a, b);
  auto& bumperLog = a.bumper->AddComponent<ContactLog>();
  auto& aLog = a.root->AddComponent<ContactLog>();
  auto& bLog = b.root->AddComponent<ContactLog>();
  a.body->setVelocity({3, 0});
  Steps(20);

  // The target car's body sees the bumper's own object with its tag, and the ramming car's body.
  const auto* hit = bLog.first("CollisionEnter");
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->other.get(), a.bumper);
  EXPECT_EQ(hit->otherTag, "FrontBumper");
  EXPECT_EQ(hit->otherBody.get(), a.body);
  EXPECT_EQ(hit->own.get(), b.shell);
  ASSERT_GE(hit->contacts.size(), 1u);
  for (const auto& p : hit->contacts) {
    EXPECT_TRUE(IsUnit(p.normal));
    EXPECT_GT(p.normal.x, 0.99f);  // from the bumper towards B
    EXPECT_NEAR(p.point.x, 1.3f, 0.06f);
    EXPECT_EQ(p.collider, a.bumperCollider);
    EXPECT_EQ(p.otherCollider, b.shell);
  }
  EXPECT_GT(hit->relativeVelocity.x, 2.0f);  // A (the other side) was closing in on B
  EXPECT_EQ(bLog.count("CollisionEnter"), 1);

  // The bumper's own object sees the other car's body object, tagged "Player".
  const auto* mine = bumperLog.first("CollisionEnter");
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->other.get(), b.root);
  EXPECT_EQ(mine->otherTag, "Player");
  EXPECT_EQ(mine->otherBody.get(), b.body);
  EXPECT_EQ(mine->own.get(), a.bumperCollider);
  ASSERT_GE(mine->contacts.size(), 1u);
  for (const auto& p : mine->contacts) {
    EXPECT_TRUE(IsUnit(p.normal));
    EXPECT_LT(p.normal.x, -0.99f);  // from B back towards the bumper
  }
  EXPECT_EQ(bumperLog.count("CollisionEnter"), 1);

  // The ramming car's body object hears about its bumper's contact too, once.
  ASSERT_EQ(aLog.count("CollisionEnter"), 1);
  EXPECT_EQ(aLog.first("CollisionEnter")->own.get(), a.bumperCollider);
  EXPECT_EQ(aLog.first("CollisionEnter")->other.get(), b.root);
}

TEST_F(ContactsTest, ContactsEndWithOneExitPerPair) {
  Car a, b;
  TwoCars(a, b);
  auto& bLog = b.root->AddComponent<ContactLog>();
  a.body->setVelocity({3, 0});
  Steps(15);
  ASSERT_EQ(bLog.count("CollisionEnter"), 1);
  a.body->setPosition({-5, 0});
  a.body->setVelocity({});
  Steps(3);
  EXPECT_EQ(bLog.count("CollisionExit"), 1);
  ASSERT_EQ(bLog.entries.back().kind, "CollisionExit");
  EXPECT_EQ(bLog.entries.back().other.get(), a.bumper);
}

TEST_F(ContactsTest, TriggerReportsEnterOnceWhileOverlappingAndExitWhenLeft) {
  GameObject* zone = nullptr;
  Car car;
  BuildScene([&](Scene& s) {
    zone = &Block(s, "Jump", {3, 0}, {2, 2}, true);
    zone->tag = "Jump";
    car = MakeCar(s, "Car", {0, 0});
    car.bumper->SetActive(false);  // one collider, one pair
  });
  auto& carLog = car.root->AddComponent<ContactLog>();
  auto& zoneLog = zone->AddComponent<ContactLog>();
  car.body->setVelocity({2, 0});
  Steps(75);  // 3 units: the car now sits in the middle of the trigger
  car.body->setVelocity({});
  Steps(100);  // long enough to fall asleep inside it
  EXPECT_TRUE(car.body->IsSleeping());
  EXPECT_NEAR(car.root->transform().position().x, 3.0f, 1e-3f);  // a trigger pushes nothing

  ASSERT_EQ(zoneLog.count("TriggerEnter"), 1);
  EXPECT_EQ(zoneLog.first("TriggerEnter")->other.get(), car.root);
  EXPECT_EQ(zoneLog.first("TriggerEnter")->otherTag, "Player");
  EXPECT_EQ(zoneLog.first("TriggerEnter")->otherBody.get(), car.body);
  ASSERT_EQ(carLog.count("TriggerEnter"), 1);
  EXPECT_EQ(carLog.first("TriggerEnter")->other.get(), zone);
  EXPECT_EQ(carLog.first("TriggerEnter")->otherTag, "Jump");
  EXPECT_EQ(carLog.count("TriggerExit") + carLog.count("CollisionEnter"), 0);

  car.body->setVelocity({2, 0});
  Steps(75);
  EXPECT_EQ(zoneLog.count("TriggerEnter"), 1);
  EXPECT_EQ(zoneLog.count("TriggerExit"), 1);
  EXPECT_EQ(carLog.count("TriggerExit"), 1);
}

TEST_F(ContactsTest, EachColliderOfABodyReportsItsOwnTriggerPair) {
  GameObject* zone = nullptr;
  Car car;
  BuildScene([&](Scene& s) {
    zone = &Block(s, "Power", {3, 0}, {2, 2}, true);
    car = MakeCar(s, "Car", {0, 0});
  });
  auto& zoneLog = zone->AddComponent<ContactLog>();
  auto& bumperLog = car.bumper->AddComponent<ContactLog>();
  auto& carLog = car.root->AddComponent<ContactLog>();
  car.body->setVelocity({2, 0});
  Steps(75);
  EXPECT_EQ(zoneLog.count("TriggerEnter"), 2);
  EXPECT_EQ(bumperLog.count("TriggerEnter"), 1);  // its own pair only
  EXPECT_EQ(carLog.count("TriggerEnter"), 2);     // the body's object hears both of its colliders
}

TEST_F(ContactsTest, TriggerOverlapStartingAtSpawnReportsOnce) {
  GameObject* zone = nullptr;
  Car car;
  BuildScene([&](Scene& s) {
    zone = &s.CreateObject("Power");
    zone->tag = "Power";
    zone->AddComponent<CircleCollider2D>(1.0f).isTrigger = true;
    car = MakeCar(s, "Car", {0.2f, 0});
    car.bumper->SetActive(false);
  });
  auto& carLog = car.root->AddComponent<ContactLog>();
  Steps(50);
  EXPECT_EQ(carLog.count("TriggerEnter"), 1);
  EXPECT_EQ(carLog.count("TriggerExit"), 0);
}

TEST_F(ContactsTest, DisabledColliderReportsNothingAndPassesThrough) {
  GameObject* wall = nullptr;
  Car car;
  BuildScene([&](Scene& s) {
    wall = &Block(s, "Wall", {3, 0}, {0.5f, 4});
    wall->tag = "Wall";
    car = MakeCar(s, "Car", {0, 0});
  });
  auto& wallLog = wall->AddComponent<ContactLog>();
  auto& carLog = car.root->AddComponent<ContactLog>();
  wall->GetComponent<BoxCollider2D>()->setEnabled(false);
  EXPECT_FALSE(wall->GetComponent<BoxCollider2D>()->isInWorld());
  car.body->setVelocity({4, 0});
  Steps(75);  // 6 units: well past the wall
  EXPECT_GT(car.root->transform().position().x, 5.5f);
  EXPECT_TRUE(wallLog.entries.empty());
  EXPECT_TRUE(carLog.entries.empty());

  // Switched on again, the same wall stops the car coming back.
  wall->GetComponent<BoxCollider2D>()->setEnabled(true);
  car.body->setVelocity({-4, 0});
  Steps(75);
  EXPECT_GT(car.root->transform().position().x, 3.0f);
  EXPECT_EQ(wallLog.count("CollisionEnter"), 1);
}

TEST_F(ContactsTest, DisabledTriggerReportsNothing) {
  GameObject* zone = nullptr;
  Car car;
  BuildScene([&](Scene& s) {
    zone = &Block(s, "Zone", {3, 0}, {1, 1}, true);
    zone->GetComponent<BoxCollider2D>()->setEnabled(false);
    car = MakeCar(s, "Car", {0, 0});
  });
  auto& carLog = car.root->AddComponent<ContactLog>();
  car.body->setVelocity({4, 0});
  Steps(75);
  EXPECT_TRUE(carLog.entries.empty());
}

TEST_F(ContactsTest, ColliderDisabledWhileTouchingReportsExitAndNothingMore) {
  GameObject* wall = nullptr;
  Car car;
  BuildScene([&](Scene& s) {
    wall = &Block(s, "Wall", {2, 0}, {0.5f, 4});
    car = MakeCar(s, "Car", {0, 0});
    car.bumper->SetActive(false);
  });
  auto& carLog = car.root->AddComponent<ContactLog>();
  car.body->setVelocity({3, 0});
  Steps(30);
  ASSERT_EQ(carLog.count("CollisionEnter"), 1);
  wall->GetComponent<BoxCollider2D>()->setEnabled(false);
  car.body->setVelocity({3, 0});
  Steps(30);
  EXPECT_EQ(carLog.count("CollisionExit"), 1);
  EXPECT_EQ(carLog.count("CollisionEnter"), 1);
  EXPECT_GT(car.root->transform().position().x, 2.5f);
}

TEST_F(ContactsTest, DestroyingAnObjectInsideItsCallbackStopsItsLaterEvents) {
  // A car squeezed between two walls touches both in its first step and destroys itself at the first
  // contact it hears of. One frame runs three physics steps, so the car must leave the world at once.
  GameObject *left = nullptr, *right = nullptr;
  Car car;
  BuildScene([&](Scene& s) {
    left = &Block(s, "Left", {-0.7f, 0}, {0.5f, 3});
    right = &Block(s, "Right", {0.75f, 0}, {0.5f, 3});
    car = MakeCar(s, "Car", {0, 0});
  });
  int wallEvents = 0;
  for (GameObject* w : {left, right})
    w->AddComponent<ContactLog>().onCollision = [&](ContactLog&, const Collision2D&) { ++wallEvents; };
  Ref<GameObject> carRef = car.root;
  int calls = 0;
  car.root->AddComponent<ContactLog>().onCollision = [&](ContactLog& self, const Collision2D&) {
    ++calls;
    Destroy(self.gameObject());
  };
  engine.Frame(0.06);
  EXPECT_EQ(calls, 1);
  EXPECT_LE(wallEvents, 1);  // only a wall told before the car's own callback ran
  EXPECT_FALSE(carRef);
  EXPECT_EQ(World().bodyCount(), 0u);
  EXPECT_EQ(World().colliderCount(), 2u);
  const int wallsBefore = wallEvents;
  Steps(5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(wallEvents, wallsBefore);
}

TEST_F(ContactsTest, DestroyingBothCarsInsideACallbackIsSafe) {
  Car a, b;
  TwoCars(a, b);
  int calls = 0, bCalls = 0;
  a.bumper->AddComponent<ContactLog>().onCollision = [&](ContactLog&, const Collision2D& c) {
    ++calls;
    Destroy(c.gameObject());  // the car that was hit
    Destroy(*a.root);         // and our own car
  };
  b.root->AddComponent<ContactLog>().onCollision = [&](ContactLog&, const Collision2D&) { ++bCalls; };
  a.body->setVelocity({3, 0});
  Ref<GameObject> ra = a.root, rb = b.root;
  Steps(30);
  EXPECT_EQ(calls, 1);
  EXPECT_LE(bCalls, 1);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rb);
  EXPECT_EQ(World().bodyCount(), 0u);
  EXPECT_EQ(World().colliderCount(), 0u);
}

TEST_F(ContactsTest, ChangesMadeInCallbacksAreSafe) {
  // Disable the other collider, make our body static and add an impulse, all inside the callback.
  Car a, b;
  TwoCars(a, b);
  auto& aLog = a.root->AddComponent<ContactLog>();
  aLog.onCollision = [&](ContactLog&, const Collision2D& c) {
    c.collider().setEnabled(false);
    c.otherRigidbody()->setBodyType(RigidbodyType2D::Static);
    if (c.rigidbody()) c.rigidbody()->AddForce({50, 0}, ForceMode2D::Impulse);
  };
  auto& bLog = b.root->AddComponent<ContactLog>();
  a.body->setVelocity({3, 0});
  Steps(40);
  EXPECT_EQ(aLog.count("CollisionEnter"), 1);
  EXPECT_EQ(a.body->bodyType(), RigidbodyType2D::Static);
  EXPECT_EQ(a.body->velocity(), Vec2{});
  EXPECT_FALSE(b.shell->isInWorld());
  EXPECT_GT(b.root->transform().position().x, 3.0f);  // the impulse sent it away
  // B hears the enter only if its side came first; once its collider is off it hears nothing more.
  EXPECT_LE(bLog.count("CollisionEnter"), 1);
}

TEST_F(ContactsTest, DeactivatedObjectReportsNothingAndReturnsWhenActivated) {
  GameObject* wall = nullptr;
  Car car;
  BuildScene([&](Scene& s) {
    wall = &Block(s, "Wall", {2, 0}, {0.5f, 4});
    car = MakeCar(s, "Car", {0, 0});
  });
  auto& wallLog = wall->AddComponent<ContactLog>();
  car.root->SetActive(false);
  EXPECT_EQ(World().bodyCount(), 0u);
  EXPECT_EQ(World().colliderCount(), 1u);
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 0.4f).empty());
  Steps(10);
  car.root->SetActive(true);
  EXPECT_EQ(World().bodyCount(), 1u);
  EXPECT_EQ(World().colliderCount(), 3u);
  car.body->setVelocity({3, 0});
  Steps(30);
  EXPECT_EQ(wallLog.count("CollisionEnter"), 1);
}

TEST_F(ContactsTest, ScalingACarDoesNotRestartItsContacts) {
  // A car pressed against another grows for its hit pulse: the touching pair carries on.
  Car a, b;
  TwoCars(a, b);
  auto& bLog = b.root->AddComponent<ContactLog>();
  auto press = [&](int steps) {
    for (int i = 0; i < steps; ++i) {
      a.body->setVelocity({3, 0});
      Steps(1);
    }
  };
  press(20);
  ASSERT_EQ(bLog.count("CollisionEnter"), 1);
  // Before the pulse the bumper reaches 0.55 ahead of the car's centre, during it 0.5775.
  auto bumperAt = [&](float ahead) {
    auto hits = Physics2D::OverlapCircleAll(a.root->transform().position().xy() + Vec2{ahead, 0}, 0);
    return std::count(hits.begin(), hits.end(), a.bumperCollider) == 1;
  };
  EXPECT_FALSE(bumperAt(0.565f));
  a.root->transform().setLocalScale({1.05f, 1.05f, 1});
  press(5);
  EXPECT_EQ(bLog.count("CollisionEnter"), 1);
  EXPECT_EQ(bLog.count("CollisionExit"), 0);
  EXPECT_TRUE(bumperAt(0.565f));
}

TEST_F(ContactsTest, ExceptionInACallbackIsLoggedAndOthersStillHear) {
  Car a, b;
  TwoCars(a, b);
  auto& bumperLog = a.bumper->AddComponent<ContactLog>();
  bumperLog.onCollision = [](ContactLog&, const Collision2D&) { throw std::runtime_error("boom"); };
  auto& bLog = b.root->AddComponent<ContactLog>();
  a.body->setVelocity({3, 0});
  Steps(20);
  EXPECT_EQ(bLog.count("CollisionEnter"), 1);
  EXPECT_TRUE(Log::Contains("OnCollisionEnter2D"));
  EXPECT_TRUE(Log::Contains("boom"));
}

}  // namespace
}  // namespace rb::test
