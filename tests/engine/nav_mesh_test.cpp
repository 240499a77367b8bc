// Navigation meshes of the representative arenas, built from real colliders with Recast: build time,
// what is walkable, paths around obstacles, bad input.
#include <gtest/gtest.h>

#include "nav_fixture.h"

namespace rb::test {
namespace {

// Meshes are built from an arena's colliders or from a hand-made input, then questioned with
// SamplePosition, FindPath, the polygon outlines and the log. ArenaMesh runs once per
// representative arena and takes its expected answers from the arena's own blocked and open
// points. BadBuild starts from a good 14 x 8 floor and lets each case spoil it. BuildScene has to
// come before Mesh(), because the mesh is a service of the active scene.
class ArenaMesh : public NavTest, public ::testing::WithParamInterface<ArenaSpec> {};

TEST_P(ArenaMesh, BuildsInUnder50msWithObstaclesCutOut) {
  const ArenaSpec& desc = GetParam();
  Transform* root = nullptr;
  BuildScene([&](Scene& s) { root = &BuildArena(s, desc); });
  ASSERT_TRUE(Mesh().BuildFromColliders(*root, NavAgentRadiusFor(kCarSize)));
  EXPECT_LT(Mesh().lastBuildMilliseconds(), 50.0);
  EXPECT_GT(Mesh().polygonCount(), 0);
  // The reach of 0.05 keeps the question strict: a wide one could find mesh beside an obstacle and
  // call a blocked point open. The pillars' (0.9, 0), for example, lies only 0.1 inside the
  // fountain of radius 1.
  for (Vec2 p : desc.blocked) EXPECT_FALSE(Mesh().SamplePosition(p, 0.05f, nullptr)) << p.ToString();
  for (Vec2 p : desc.open) EXPECT_TRUE(Mesh().SamplePosition(p, 0.05f, nullptr)) << p.ToString();
  // Everything walkable keeps a car's radius from the walls.
  const float r = NavAgentRadiusFor(kCarSize);
  // The outlines may come up to 0.11 nearer to the walls than the agent radius before this fails.
  for (const auto& poly : Mesh().PolygonOutlines())
    for (Vec2 v : poly) EXPECT_TRUE(Inside(v, r - 0.11f)) << v.ToString();
  // Every open point reaches every other.
  std::vector<Vec2> corners;
  // The pairs include a point with itself, so a path of no length must succeed too.
  for (Vec2 a : desc.open)
    for (Vec2 b : desc.open) {
      // Success alone proves little, since a goal that can't be reached still gets a path to the
      // nearest point. The distance from the last corner to b shows that the path really arrives.
      ASSERT_TRUE(Mesh().FindPath(a, b, corners));
      EXPECT_LT(Vec2::Distance(corners.back(), b), 0.01f);
    }
}

// The arena's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Arenas, ArenaMesh, ::testing::ValuesIn(RepresentativeArenas()),
                         [](const ::testing::TestParamInfo<ArenaSpec>& i) { return i.param.name; });

TEST_F(NavTest, PathGoesAroundTheDividerThroughItsGap) {
  Transform* root = nullptr;
  BuildScene([&](Scene& s) { root = &BuildArena(s, RepresentativeArenas()[2]); });
  ASSERT_TRUE(Mesh().BuildFromColliders(*root, NavAgentRadiusFor(kCarSize)));
  std::vector<Vec2> corners;
  // Both ends lie at y = -2, on either side of a divider that reaches from y = -4 to 2, so the
  // straight line is barred and a path needs a corner between its ends.
  ASSERT_TRUE(Mesh().FindPath({-3, -2}, {3, -2}, corners));
  ASSERT_GE(corners.size(), 3u);
  // Starts below the floor's lowest y of -4, so the first corner replaces it.
  float highest = -10;
  for (Vec2 c : corners) highest = std::max(highest, c.y);
  EXPECT_GT(highest, 2.0f);  // over the divider's top end at y = 2
}

// FindPath succeeds even though its goal is off the mesh. The fountain has radius 1 and the mesh
// keeps the agent's radius away from it, so the path must end at the sum of the two from the
// centre, whichever side it comes from.
TEST_F(NavTest, UnreachableTargetPathEndsAtTheNearestReachablePoint) {
  Transform* root = nullptr;
  BuildScene([&](Scene& s) { root = &BuildArena(s, RepresentativeArenas()[0]); });
  ASSERT_TRUE(Mesh().BuildFromColliders(*root, NavAgentRadiusFor(kCarSize)));
  std::vector<Vec2> corners;
  ASSERT_TRUE(Mesh().FindPath({-6, 0}, {0, 0}, corners));  // the fountain's centre
  EXPECT_NEAR(Vec2::Distance(corners.back(), {0, 0}), 1.0f + NavAgentRadiusFor(kCarSize), 0.15f);
}

TEST_F(NavTest, RebuildReplacesTheMesh) {
  Transform* root = nullptr;
  BuildScene([&](Scene& s) { root = &BuildArena(s, RepresentativeArenas()[3]); });
  ASSERT_TRUE(Mesh().BuildFromColliders(*root, 0.5f));
  EXPECT_TRUE(Mesh().SamplePosition({0, 0}, 0.01f, nullptr));
  auto v = Mesh().version();
  // The box must hang under root, since that is what the build is given. At 2 x 2 around the
  // origin it covers the point that was open a moment ago.
  auto& box = SceneManager::GetActiveScene().CreateObject("Late", root);
  box.AddComponent<BoxCollider2D>(Vec2{2, 2});
  ASSERT_TRUE(Mesh().BuildFromColliders(*root, 0.5f));
  EXPECT_NE(Mesh().version(), v);
  EXPECT_FALSE(Mesh().SamplePosition({0, 0}, 0.01f, nullptr));
}

TEST_F(NavTest, CollectsOnlyStaticSolidColliders) {
  Transform* root = nullptr;
  BuildScene([&](Scene& s) {
    root = &BuildArena(s, RepresentativeArenas()[3]);
    auto& trigger = Obstacle(s, *root, "Jump", {-3, 0});
    trigger.AddComponent<BoxCollider2D>(Vec2{2, 2}).isTrigger = true;
    MakeCar(s, "Car", {3, 0}, 0, root);  // a dynamic body is no obstacle
    auto& crate = Obstacle(s, *root, "Crate", {0, 2});
    // Having a rigid body doesn't rule a collider out; its type decides. This static crate counts,
    // while the car's dynamic body doesn't.
    crate.AddComponent<Rigidbody2D>(RigidbodyType2D::Static);
    crate.AddComponent<CircleCollider2D>(0.5f);
    Obstacle(s, *root, "Off", {0, -2}).AddComponent<CircleCollider2D>(0.5f).setEnabled(false);
  });
  auto in = NavBuildInput::FromColliders(*root, 0.3f);
  EXPECT_EQ(in.circles.size(), 1u);  // the static crate only
  // The open arena's walls are one closed loop of four points, which makes four segments, and
  // their corners give the bounds of half of 14 x 8 each way.
  EXPECT_EQ(in.segments.size(), 4u);
  EXPECT_TRUE(in.polygons.empty());
  EXPECT_EQ(in.boundsMin, (Vec2{-7, -4}));
  EXPECT_EQ(in.boundsMax, (Vec2{7, 4}));
  ASSERT_TRUE(Mesh().Build(in));
  // The mesh agrees with the collected input: the trigger's and the car's places can be walked,
  // the crate's can't.
  EXPECT_TRUE(Mesh().SamplePosition({-3, 0}, 0.01f, nullptr));
  EXPECT_TRUE(Mesh().SamplePosition({3, 0}, 0.01f, nullptr));
  EXPECT_FALSE(Mesh().SamplePosition({0, 2}, 0.01f, nullptr));
}

// One way to spoil a good input. `builds` is what both Build and isBuilt must then answer, and
// `message` is a piece of the log line expected either way, also when the build goes on with a
// mended value.
struct BadBuildCase {
  const char* name;
  std::function<void(NavBuildInput&)> spoil;
  bool builds;
  const char* message;
};

class BadBuild : public NavTest, public ::testing::WithParamInterface<BadBuildCase> {};

TEST_P(BadBuild, IsReportedWithOneLine) {
  // Even an empty scene is enough here: it supplies the NavMesh service, and the input is filled
  // in by hand.
  BuildScene([](Scene&) {});
  NavBuildInput in;
  in.boundsMin = {-7, -4};
  in.boundsMax = {7, 4};
  in.agentRadius = 0.5f;
  GetParam().spoil(in);
  EXPECT_EQ(Mesh().Build(in), GetParam().builds);
  EXPECT_EQ(Mesh().isBuilt(), GetParam().builds);
  EXPECT_TRUE(Log::Contains(GetParam().message)) << GetParam().message;
}

// The first three cases are refused, the last three are mended and still build. NoRoom asks for a
// radius of 5 on a floor 8 high, where no point is more than 4 from both long sides.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BadBuild,
    ::testing::Values(BadBuildCase{"EmptyFloor", [](NavBuildInput& in) { in.boundsMax = in.boundsMin; },
                                   false, "is empty or not a number; no navigation mesh"},
                      BadBuildCase{"NanFloor", [](NavBuildInput& in) { in.boundsMax.x = std::nanf(""); },
                                   false, "is empty or not a number; no navigation mesh"},
                      BadBuildCase{
                          "NoRoom", [](NavBuildInput& in) { in.agentRadius = 5; }, false,
                          "the obstacles leave no room for an agent of radius 5; no navigation mesh"},
                      BadBuildCase{"NegativeRadius", [](NavBuildInput& in) { in.agentRadius = -1; }, true,
                                   "NavMesh: agent radius -1 is not valid; using 0"},
                      BadBuildCase{"BadObstacles",
                                   [](NavBuildInput& in) {
                                     // A radius that is not a number, a polygon of two points and
                                     // a segment without length: the three obstacles that the
                                     // message counts.
                                     in.circles.push_back({{0, 0}, std::nanf("")});
                                     in.polygons.push_back({{0, 0}, {1, 1}});
                                     in.segments.push_back({{1, 1}, {1, 1}});
                                   },
                                   true, "NavMesh: 3 obstacle(s) with bad or empty shapes were left out"},
                      BadBuildCase{"HugeFloor",
                                   [](NavBuildInput& in) {
                                     // The path a 1,000-unit floor takes, built quicker.
                                     in.boundsMax = {200, 200};
                                     // The floor is now 207 x 204, about 42,000 square units, so
                                     // 20,000 cells only suffice if each covers more than 2 square
                                     // units.
                                     in.maxCells = 20'000;
                                   },
                                   true, "cell size raised to"}),
    [](const ::testing::TestParamInfo<BadBuildCase>& i) { return std::string(i.param.name); });

TEST_F(NavTest, DebugViewDrawsMeshAndAgentPaths) {
  Transform* root = nullptr;
  AgentCar a;
  GameObject* target = nullptr;
  BuildScene([&](Scene& s) {
    root = &BuildArena(s, RepresentativeArenas()[2]);
    a = MakeAgentCar(s, "Ai", {-4, -2});
    target = &s.CreateObject("Target");
    target->transform().setPosition({4, 1});
  });
  ASSERT_TRUE(Mesh().BuildFromColliders(*root, NavAgentRadiusFor(kCarSize)));
  a.setter->target = target->transform();
  // The agent needs its first physics steps to find a path; before that there is none to draw.
  Steps(2);
  DebugDrawList list;
  DrawNavDebug(SceneManager::GetActiveScene(), list);
  EXPECT_EQ(static_cast<int>(list.polygons.size()), Mesh().polygonCount());
  int pathLines = 0;
  // Each comparison adds 1 or 0, which counts the path's lines apart from others in the list.
  for (const auto& l : list.lines) pathLines += l.colour == DebugColours::kNavPath;
  EXPECT_GE(pathLines, 2);  // up to the gap and down again at least
  // The single circle marks where the agent is heading, not where the car stands.
  ASSERT_EQ(list.circles.size(), 1u);
  EXPECT_EQ(list.circles[0].centre, (Vec2{4, 1}));
}

}  // namespace
}  // namespace rb::test
