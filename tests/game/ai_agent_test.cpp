// The computer-driven car's drive: the path-finding agent hooked up by Init, steering the car's real
// rigid body over the arena's navigation mesh, mirroring canMove every physics step, facing its
// motion so it rams with its bumper, and backing off when it is pinned against a wall or a car.
#include <gtest/gtest.h>

#include "ai_fixture.h"

namespace rb::game::test {
namespace {

// Counts the contacts its object's colliders make, by the other side's object.
class Touches final : public Component {
  RB_COMPONENT(Touches)
 public:
  std::vector<std::string> with;
  void OnCollisionEnter2D(const Collision2D& c) override { with.push_back(c.gameObject().name); }
};

class AiAgentTest : public AiArenaTest {
 protected:
  // A started car that only goes where the test sends it (its scan is off).
  AiCar Hunter(Vec2 at, float degrees = 0, float speed = 3) {
    AiCar c = MakeCar("Hunter", at, degrees, speed);
    StartCars();
    c.ai->CanLookForEnemies = false;
    return c;
  }
  template <class Pred>
  bool StepUntilTrue(Pred pred, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02); ++i) {
      if (pred()) return true;
      Steps(1);
    }
    return pred();
  }
  // Steps until the car is within `reach` of `t`; the seconds taken, or infinity.
  float DriveUntilNear(const AiCar& c, const Transform& t, float reach, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
      if (Vec2::Distance(c.position(), t.position().xy()) <= reach) return static_cast<float>(i) * 0.02f;
      Steps(1);
    }
    return INFINITY;
  }
};

TEST_F(AiAgentTest, InitHooksUpTheAgentAndItsDestinationSetter) {
  BuildArena();
  AiCar c = MakeCar("Hunter", {-5, -3});
  EXPECT_FALSE(c.ai->path);
  EXPECT_FALSE(c.ai->destinationSetter);
  StartCars();
  EXPECT_EQ(c.ai->path.get(), c.agent);
  EXPECT_EQ(c.ai->destinationSetter.get(), c.setter);
}

TEST_F(AiAgentTest, ReachesATargetBehindTheBlockWithoutTouchingIt) {
  BuildArena();
  auto& block = GameObject::Find("Block")->AddComponent<Touches>();
  AiCar c = Hunter({-4, 0});
  Transform& goal = Marker("Goal", {3, 0});  // straight through the block is no way
  c.setter->target = &goal;
  EXPECT_LT(DriveUntilNear(c, goal, 0.1f, 10), 6.0f);
  EXPECT_TRUE(block.with.empty());
}

TEST_F(AiAgentTest, FollowsAMovingTarget) {
  BuildArena();
  AiCar c = Hunter({-6, -3});
  Transform& hare = Marker("Hare", {2.8f, 0});
  c.setter->target = &hare;
  // The hare circles the block at 1.5 units per second, half the car's top speed.
  float angle = 0, closest = INFINITY, worstLate = 0;
  for (int i = 0; i < 600; ++i) {
    angle += 1.5f / 2.8f * 0.02f;
    hare.setPosition(Vec2{std::cos(angle), std::sin(angle)} * 2.8f);
    Steps(1);
    const float d = Vec2::Distance(c.position(), hare.position().xy());
    closest = std::min(closest, d);
    if (i >= 300) worstLate = std::max(worstLate, d);
  }
  EXPECT_LT(closest, 0.6f);
  EXPECT_LT(worstLate, 1.2f);  // once caught up, it stays on the hare's heels
}

TEST_F(AiAgentTest, ClearingCanMoveStopsTheCarAtOnceAndSettingItResumes) {
  BuildArena();
  AiCar c = Hunter({-6, -3});
  Transform& goal = Marker("Goal", {6, -3});
  c.setter->target = &goal;
  StepSeconds(1);
  ASSERT_GT(c.body->velocity().magnitude(), 2.5f);
  // Cleared by hand: the next physics step hands it to the agent, which stops the car in the one after.
  c.ai->canMove = false;
  Steps(1);
  EXPECT_FALSE(c.agent->canMove);
  Steps(1);
  EXPECT_EQ(c.body->velocity(), Vec2{});
  const Vec2 held = c.position();
  StepSeconds(1);
  EXPECT_EQ(c.position(), held);
  c.ai->canMove = true;
  Steps(1);
  EXPECT_TRUE(c.agent->canMove);
  StepSeconds(0.5);
  EXPECT_GT(c.position().x, held.x + 0.5f);
}

TEST_F(AiAgentTest, TheTopSpeedIsTheAgentsMaxSpeed) {
  for (float speed : {1.5f, 3.0f, 4.5f}) {
    SCOPED_TRACE(speed);
    BuildArena();
    AiCar c = Hunter({-6, -3}, 0, speed);
    Transform& goal = Marker("Goal", {6, -3});
    c.setter->target = &goal;
    float fastest = 0;
    for (int i = 0; i < 100; ++i) {
      Steps(1);
      fastest = std::max(fastest, c.body->velocity().magnitude());
    }
    EXPECT_NEAR(fastest, speed, 0.05f * speed);  // the body's drag takes a few per cent
  }
}

// It turns to face its way as it gets going (sliding sideways at most a little while it turns), so the
// first thing to touch a car it hunts is its bumper, nose first.
TEST_F(AiAgentTest, FacesItsMotionAndRamsWithItsBumper) {
  BuildArena();
  AiCar prey = MakeCar("Prey", {1.5f, -3}, 90, 3, false);
  AiCar c = Hunter({-5, -3}, 90);  // facing across its way
  auto& bumper = c.root->transform().Find("attacker")->gameObject().AddComponent<Touches>();
  auto& shell = c.root->AddComponent<Touches>();
  c.setter->target = &prey.root->transform();
  for (int i = 0; i < 250 && bumper.with.empty(); ++i) {
    Steps(1);
    const Vec2 v = c.body->velocity();
    const Vec2 side = c.root->transform().up();
    ASSERT_LT(std::fabs(Vec2::Dot(v, side)), 0.55f * c.agent->maxSpeed) << "sliding sideways";
  }
  ASSERT_FALSE(bumper.with.empty()) << "never reached its prey";
  EXPECT_EQ(bumper.with.front(), "Prey");
  ASSERT_FALSE(shell.with.empty());  // the root hears its bumper's contacts too
  EXPECT_EQ(shell.with.front(), "Prey");
  const Vec2 toPrey = (prey.position() - c.position()).normalized();
  EXPECT_GT(Vec2::Dot(c.root->transform().right(), toPrey), std::cos(15 * kDeg2Rad));  // nose first
}

// A crate the mesh does not know about pins the car: after 2 s without progress it backs off and goes
// for a waypoint instead of pushing for ever.
TEST_F(AiAgentTest, ACarPinnedAgainstAWallBacksOffAndPicksAWaypoint) {
  BuildArena({{-6, 3}, {-5, 1.5f}, {-6, -1}});
  AiCar c = Hunter({-5, -3});
  Solid(SceneManager::GetActiveScene(), SceneManager::GetActiveScene().root(), "Crate", {-2.5f, -2.5f},
        {1, 3});
  Transform& goal = Marker("Goal", {5, -3});
  c.setter->target = &goal;
  c.ai->tempTrans = nullptr;
  // Until it is pressed against the crate.
  int steps = 0;
  while (c.agent->stuckSeconds() == 0 && steps++ < 200) Steps(1);
  ASSERT_LT(steps, 200);
  const double pinnedAt = Time::time();
  std::vector<Vec2> trail;
  while (!c.ai->IsBackingOff() && Time::time() < pinnedAt + 5) {
    trail.push_back(c.position());
    Steps(1);
  }
  ASSERT_TRUE(c.ai->IsBackingOff());
  // Not a moment before 2 s of pushing without getting half a car length on.
  ASSERT_GE(trail.size(), 100u);
  EXPECT_LT(Vec2::Distance(trail.back(), trail[trail.size() - 100]), 0.5f);
  EXPECT_GT(Time::time() - pinnedAt, 1.5);
  EXPECT_LT(Time::time() - pinnedAt, 2.6);
  const Vec2 pinned = c.position();
  Steps(2);
  EXPECT_LT(Vec2::Dot(c.body->velocity(), c.root->transform().right()), -1.0f);  // reversing
  EXPECT_FALSE(c.agent->canMove);
  while (c.ai->IsBackingOff()) Steps(1);
  EXPECT_TRUE(c.agent->canMove);
  EXPECT_GT(Vec2::Distance(c.position(), pinned), 0.5f);
  ASSERT_NE(c.ai->tempTrans.get(), nullptr);
  EXPECT_EQ(c.setter->target.get(), c.ai->tempTrans.get());
  // Free: it gets to the waypoint.
  EXPECT_LT(DriveUntilNear(c, *c.ai->tempTrans, 0.2f, 8), 7.0f);
}

// The back-off gives way to a halt: a car stopped by the registry stays stopped.
TEST_F(AiAgentTest, AHaltDuringABackOffStopsTheCar) {
  BuildArena({{-6, 3}, {-5, 1.5f}, {-6, -1}});
  AiCar c = Hunter({-5, -3});
  Solid(SceneManager::GetActiveScene(), SceneManager::GetActiveScene().root(), "Crate", {-2.5f, -2.5f},
        {1, 3});
  Transform& goal = Marker("Goal", {5, -3});
  c.setter->target = &goal;
  for (int i = 0; i < 300 && !c.ai->IsBackingOff(); ++i) Steps(1);
  ASSERT_TRUE(c.ai->IsBackingOff());
  Steps(3);
  manager->AiWanderingAndAttackingActivation(false);
  Steps(1);
  EXPECT_FALSE(c.ai->IsBackingOff());
  const Vec2 held = c.position();
  StepSeconds(1);
  EXPECT_EQ(c.body->velocity(), Vec2{});
  EXPECT_LT(Vec2::Distance(c.position(), held), 1e-4f);
}

// A car halted in the middle of its knock-back stays halted: the sequence's pending hand-back of
// control does not set it going while the player's car lies dead.
TEST_F(AiAgentTest, AHaltDuringAKnockBackHoldsTheCarUntilTheRelease) {
  BuildArena();
  AiCar prey = MakeCar("Prey", {0, -3}, 90, 3, false);
  AiCar c = Hunter({-5, -3});
  c.setter->target = &prey.root->transform();
  for (int i = 0; i < 250 && !c.ai->isCollided; ++i) Steps(1);
  ASSERT_TRUE(c.ai->isCollided) << "no ram";
  StepSeconds(0.5);
  manager->AiWanderingAndAttackingActivation(false);
  StepSeconds(0.5);  // the knock-back's drift settles
  const Vec2 held = c.position();
  StepSeconds(3);  // past the 2 s after which the knock-back would have handed control back
  EXPECT_FALSE(c.ai->canMove);
  EXPECT_FALSE(c.ai->CanLookForEnemies);
  EXPECT_LT(Vec2::Distance(c.position(), held), 0.05f);
  manager->AiWanderingAndAttackingActivation(true);
  EXPECT_FALSE(c.ai->isCollided);
  EXPECT_FALSE(c.ai->isBouncing);
  Steps(1);
  EXPECT_TRUE(c.agent->canMove);  // and a ram may start a fresh sequence
}

// A channel 0.8 wide between two boxes: a car fits, but the mesh (which keeps half a car's diagonal off
// every obstacle) leaves it out.
void BuildChannel(Scene& s) {
  for (float y : {0.7f, -0.7f}) {
    auto& g = s.CreateObject(y > 0 ? "ChannelTop" : "ChannelBottom", &GameObject::Find("Arena")->transform());
    g.tag = "Wall";
    g.transform().setPosition({4.25f, y});
    g.AddComponent<BoxCollider2D>(Vec2{2.5f, 0.6f});
  }
}

// Its prey sits where the mesh does not go: the hunter stands at the mesh's edge short of it, and
// after 2 s of that it gives up for a waypoint rather than wait there for ever.
TEST_F(AiAgentTest, AHunterStandingShortOfAPreyInAPocketGivesUp) {
  BuildArena({{-6, 3}, {-4, 0}, {-6, -3}}, {}, [](Scene& s) { BuildChannel(s); });
  Vec2 onMesh;
  ASSERT_FALSE(SceneManager::GetActiveScene().Service<NavMesh>().SamplePosition({4.3f, 0}, 0.1f, &onMesh));
  AiCar prey = MakeCar("Prey", {4.3f, 0}, 0, 3, false);
  AiCar c = Hunter({-5, -3});
  c.setter->target = &prey.root->transform();
  ASSERT_TRUE(StepUntilTrue([&] { return c.agent->reachedDestination(); }, 8))
      << "never got to the mesh's edge";
  EXPECT_GT(Vec2::Distance(c.position(), prey.position()), 1.0f);
  const double standing = Time::time();
  ASSERT_TRUE(StepUntilTrue([&] { return c.setter->target.get() != &prey.root->transform(); }, 4));
  EXPECT_GT(Time::time() - standing, 1.9);
  EXPECT_EQ(c.setter->target.get(), c.ai->tempTrans.get());
}

TEST_F(AiAgentTest, ACarKnockedIntoAPocketBacksOutAndGetsOn) {
  BuildArena({{-6, 3}, {-4, 0}, {-6, -3}}, {}, [](Scene& s) { BuildChannel(s); });
  AiCar c = Hunter({4.3f, 0});  // deep in the channel, off the mesh
  c.ai->AssignNewTarget();
  Transform* goal = c.ai->tempTrans.get();
  ASSERT_NE(goal, nullptr);
  bool backedOff = false;
  for (int i = 0; i < 600 && Vec2::Distance(c.position(), goal->position().xy()) > 0.3f; ++i) {
    Steps(1);
    backedOff = backedOff || c.ai->IsBackingOff();
    goal = c.setter->target.get();
    ASSERT_NE(goal, nullptr);
  }
  EXPECT_LT(Vec2::Distance(c.position(), goal->position().xy()), 0.3f)
      << "still at " << c.position().ToString();
  (void)backedOff;  // whether it needed the back-off depends on where the mesh's nearest point lies
}

TEST_F(AiAgentTest, NeverLeavesTheArenaWhateverItIsSentTo) {
  BuildArena();
  AiCar c = Hunter({-6, -3});
  Transform& goal = Marker("Goal", {0, 0});
  c.setter->target = &goal;
  const Vec2 goals[] = {{6, 3}, {-9, 0}, {0, 0}, {20, -20}, {-6, 3}, {6, -3.9f}, {0, 6}, {-7.5f, -4.5f}};
  for (Vec2 g : goals) {
    goal.setPosition(g);
    for (int i = 0; i < 150; ++i) {
      Steps(1);
      ASSERT_TRUE(InsideArena(c.position(), 0.2f))
          << c.position().ToString() << " heading for " << g.ToString();
    }
  }
}

TEST_F(AiAgentTest, TheRegistryHaltsEveryCarWithZeroVelocityAndARevivalReleasesThem) {
  BuildArena();
  std::vector<AiCar> cars = {MakeCar("A", {-6, -3}), MakeCar("B", {6, 3}), MakeCar("C", {-6, 3})};
  StartCars();
  StepSeconds(1);
  for (auto& c : cars) ASSERT_GT(c.body->velocity().magnitude(), 0.5f) << c.root->name;
  manager->AiWanderingAndAttackingActivation(false);
  std::vector<Vec2> held;
  for (auto& c : cars) {
    EXPECT_FALSE(c.ai->canMove);
    EXPECT_FALSE(c.ai->CanLookForEnemies);
    EXPECT_EQ(c.body->velocity(), Vec2{});
    held.push_back(c.position());
  }
  StepSeconds(3);
  for (size_t i = 0; i < cars.size(); ++i) {
    EXPECT_EQ(cars[i].body->velocity(), Vec2{});
    EXPECT_LT(Vec2::Distance(cars[i].position(), held[i]), 1e-4f) << cars[i].root->name;
  }
  manager->AiWanderingAndAttackingActivation(true);
  for (auto& c : cars) {
    EXPECT_TRUE(c.ai->canMove);
    EXPECT_TRUE(c.ai->CanLookForEnemies);
  }
  Steps(1);
  for (auto& c : cars) EXPECT_TRUE(c.agent->canMove);
  // Each drives off again (unless it has got where it was going, or a ram has knocked it back).
  std::vector<float> fastest(cars.size(), 0);
  for (int step = 0; step < 75; ++step) {
    Steps(1);
    for (size_t i = 0; i < cars.size(); ++i)
      fastest[i] = std::max(fastest[i], cars[i].body->velocity().magnitude());
  }
  for (size_t i = 0; i < cars.size(); ++i)
    EXPECT_TRUE(fastest[i] > 1.0f || cars[i].agent->reachedDestination()) << cars[i].root->name;
}

}  // namespace
}  // namespace rb::game::test
