// Path agents driving real car bodies over real navigation meshes: around obstacles without touching
// them, after moving targets, stopping and resuming, staying in the arena, facing their motion.
#include <gtest/gtest.h>

#include "nav_fixture.h"

namespace rb::test {
namespace {

class AgentTest : public NavTest {
 protected:
  // An arena, a mesh for it, an agent car and a target object.
  void Arrange(const ArenaSpec& desc, Vec2 carAt, Vec2 targetAt, float carDegrees = 0) {
    BuildScene([&](Scene& s) {
      root = &BuildArena(s, desc);
      ai = MakeAgentCar(s, "Ai", carAt, carDegrees);
      target = &s.CreateObject("Target");
      target->transform().setPosition(targetAt);
    });
    ASSERT_TRUE(Mesh().BuildFromColliders(*root, NavAgentRadiusFor(kCarSize)));
    ai.setter->target = target->transform();
  }
  Vec2 CarAt() const { return ai.car.root->transform().position().xy(); }
  // Steps until the car is within `reach` of the target, at most `seconds`; the time taken.
  float DriveUntilNear(float reach, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
      if (Vec2::Distance(CarAt(), target->transform().position().xy()) <= reach)
        return static_cast<float>(i) * 0.02f;
      Steps(1);
    }
    return INFINITY;
  }

  Transform* root = nullptr;
  AgentCar ai;
  GameObject* target = nullptr;
};

TEST_F(AgentTest, ReachesATargetBehindAnObstacleWithoutTouchingIt) {
  Arrange(RepresentativeArenas()[2], {-4, -2}, {2.5f, -2});  // the divider stands between them
  std::vector<ContactLog*> logs;
  for (const char* name : {"Divider", "Block", "Walls"})
    logs.push_back(&GameObject::Find(name)->AddComponent<ContactLog>());
  float t = DriveUntilNear(0.1f, 12);
  EXPECT_LT(t, 8.0f);
  Steps(50);  // and it stands there
  EXPECT_LT(Vec2::Distance(CarAt(), {2.5f, -2}), 0.1f);
  EXPECT_LT(ai.car.body->velocity().magnitude(), 0.05f);
  EXPECT_TRUE(ai.agent->reachedDestination());
  for (auto* log : logs) EXPECT_TRUE(log->entries.empty()) << log->gameObject().name;
}

TEST_F(AgentTest, AroundPillarsAndPolygonsToo) {
  for (int arena : {0, 1}) {
    SCOPED_TRACE(RepresentativeArenas()[static_cast<size_t>(arena)].name);
    Arrange(RepresentativeArenas()[static_cast<size_t>(arena)], {-6, 0}, {6, 0});
    std::vector<ContactLog*> logs;
    for (GameObject* g : GameObject::FindGameObjectsWithTag("Wall"))
      logs.push_back(&g->AddComponent<ContactLog>());
    EXPECT_LT(DriveUntilNear(0.1f, 12), 10.0f);
    int touches = 0;
    for (auto* log : logs) touches += static_cast<int>(log->entries.size());
    EXPECT_EQ(touches, 0);
  }
}

TEST_F(AgentTest, FollowsAMovingTarget) {
  Arrange(RepresentativeArenas()[0], {-6, -3}, {5, 3});
  // The target circles the fountain at 1.5 units per second, half the agent's speed.
  float angle = 0;
  float closest = INFINITY, worstLate = 0;
  for (int i = 0; i < 600; ++i) {
    angle += 1.5f / 2.8f * 0.02f;
    target->transform().setPosition(Vec2{std::cos(angle), std::sin(angle)} * 2.8f);
    Steps(1);
    float d = Vec2::Distance(CarAt(), target->transform().position().xy());
    closest = std::min(closest, d);
    if (i >= 300) worstLate = std::max(worstLate, d);
  }
  EXPECT_LT(closest, 0.5f);
  EXPECT_LT(worstLate, 1.0f);  // once caught up, it stays on the target's heels
}

TEST_F(AgentTest, CanMoveClearedStopsAtOnceAndSetResumes) {
  Arrange(RepresentativeArenas()[3], {-5, 0}, {5, 0});
  Steps(50);
  ASSERT_GT(ai.car.body->velocity().magnitude(), 2.5f);
  ai.agent->canMove = false;
  Steps(1);
  EXPECT_EQ(ai.car.body->velocity(), Vec2{});
  Vec2 held = CarAt();
  Steps(50);
  EXPECT_EQ(CarAt(), held);
  EXPECT_EQ(ai.agent->desiredVelocity(), Vec2{});
  ai.agent->canMove = true;
  Steps(10);
  EXPECT_GT(CarAt().x, held.x + 0.2f);
  EXPECT_LT(DriveUntilNear(0.1f, 8), 5.0f);
}

TEST_F(AgentTest, ABounceGivenWhenStoppingIsLeftToPhysics) {
  Arrange(RepresentativeArenas()[3], {-5, 0}, {5, 0});
  Steps(50);
  // A collision handler stops the car's driving and knocks it sideways in the same callback.
  ai.agent->canMove = false;
  ai.car.body->AddForce({0, 3}, ForceMode2D::Impulse);
  Steps(1);
  EXPECT_GT(ai.car.body->velocity().magnitude(), 2.0f);
  ai.car.body->Sleep();  // what the bumper's reset does 0.2 s later
  Steps(5);
  EXPECT_EQ(ai.car.body->velocity(), Vec2{});
}

TEST_F(AgentTest, NeverLeavesTheArena) {
  Arrange(RepresentativeArenas()[1], {-6, -3}, {0, 0});
  // Targets everywhere, some inside obstacles and some outside the walls.
  const Vec2 targets[] = {{6, 3}, {-9, 0}, {0, 0}, {4, 2.5f}, {20, -20}, {-6, 3}, {6, -3.9f}, {0, 6}};
  for (Vec2 t : targets) {
    target->transform().setPosition(t);
    for (int i = 0; i < 150; ++i) {
      Steps(1);
      ASSERT_TRUE(Inside(CarAt(), 0.25f)) << CarAt().ToString() << " heading for " << t.ToString();
    }
  }
}

TEST_F(AgentTest, FacesItsMotionTurningAtABoundedRate) {
  Arrange(RepresentativeArenas()[3], {0, 0}, {5, 0}, 180);  // facing away from its target
  ai.agent->turnSpeed = 180;
  float last = ai.car.root->transform().rotation();
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    float now = ai.car.root->transform().rotation();
    EXPECT_LE(std::fabs(Mathf::DeltaAngle(last, now)), 180 * 0.02f + 0.5f);
    last = now;
  }
  EXPECT_NEAR(Mathf::DeltaAngle(last, 0), 0, 3);  // now facing along +x, its way
  Vec2 v = ai.car.body->velocity();
  if (v.magnitude() > 0.5f) {
    EXPECT_NEAR(std::atan2(v.y, v.x) * kRad2Deg, 0, 5);
  }
}

TEST_F(AgentTest, AbsentTargetStandsAndDestroyedTargetStops) {
  Arrange(RepresentativeArenas()[3], {-5, 0}, {5, 0});
  ai.setter->target = nullptr;
  Steps(30);
  EXPECT_EQ(CarAt(), (Vec2{-5, 0}));
  EXPECT_FALSE(ai.agent->hasDestination());
  ai.setter->target = target->transform();
  Steps(40);
  ASSERT_GT(ai.car.body->velocity().magnitude(), 2);
  Destroy(*target);
  Steps(20);
  EXPECT_LT(ai.car.body->velocity().magnitude(), 0.01f);
  EXPECT_FALSE(ai.agent->hasPath());
  EXPECT_EQ(ai.agent->remainingDistance(), INFINITY);
}

TEST_F(AgentTest, WithoutAMeshSteersStraightAtTheTarget) {
  BuildScene([&](Scene& s) {
    ai = MakeAgentCar(s, "Ai", {0, 0});
    target = &s.CreateObject("Target");
    target->transform().setPosition({3, 4});
  });
  ai.setter->target = target->transform();
  EXPECT_LT(DriveUntilNear(0.1f, 5), 3.0f);
  EXPECT_TRUE(ai.agent->hasPath());
  EXPECT_NEAR(ai.agent->remainingDistance(), Vec2::Distance(CarAt(), {3, 4}), 1e-4f);
}

TEST_F(AgentTest, StuckSecondsGrowsWhilePushingAgainstSomethingTheMeshDoesNotKnow) {
  Arrange(RepresentativeArenas()[3], {-4, 0}, {4, 0});
  auto& crate = SceneManager::GetActiveScene().CreateObject("Crate");
  crate.transform().setPosition({0, 0});
  crate.AddComponent<BoxCollider2D>(Vec2{1, 7.9f});  // a wall put up after the mesh was built
  Steps(150);
  EXPECT_GT(ai.agent->stuckSeconds(), 1.0f);
  EXPECT_LT(CarAt().x, 0);
  Destroy(crate);
  Steps(25);
  EXPECT_EQ(ai.agent->stuckSeconds(), 0);
}

TEST_F(AgentTest, RemainingDistanceFollowsThePath) {
  Arrange(RepresentativeArenas()[2], {-4, -2}, {2.5f, -2});
  Steps(2);  // new components take their first physics step in the next frame
  // Over the divider's top: much longer than the straight 6.5 units.
  EXPECT_GT(ai.agent->remainingDistance(), 10.0f);
  EXPECT_LT(ai.agent->remainingDistance(), 12.5f);
  EXPECT_TRUE(ai.agent->hasPath());
}

TEST_F(AgentTest, CopiedTemplateCarDrivesOnItsOwn) {
  GameObject* tmpl = nullptr;
  BuildScene([&](Scene& s) {
    root = &BuildArena(s, RepresentativeArenas()[3]);
    tmpl = &s.CreateTemplate("CarTemplate");
    tmpl->AddComponent<Rigidbody2D>();
    tmpl->AddComponent<BoxCollider2D>(kCarSize);
    tmpl->AddComponent<PathAgent>().maxSpeed = 2;
    tmpl->AddComponent<DestinationSetter>();
    target = &s.CreateObject("Target");
    target->transform().setPosition({5, 2});
  });
  ASSERT_TRUE(Mesh().BuildFromColliders(*root, NavAgentRadiusFor(kCarSize)));
  auto& a = Instantiate(*tmpl, Vec3{-5, -2}, 0);
  auto& b = Instantiate(*tmpl, Vec3{-5, 2}, 0);
  a.GetComponent<DestinationSetter>()->target = target->transform();
  Steps(400);
  EXPECT_LT(Vec2::Distance(a.transform().position().xy(), {5, 2}), 0.2f);
  EXPECT_EQ(b.transform().position().xy(), (Vec2{-5, 2}));
  EXPECT_FLOAT_EQ(a.GetComponent<PathAgent>()->maxSpeed, 2);
}

}  // namespace
}  // namespace rb::test
