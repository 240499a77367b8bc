// Circle overlap queries on real Box2D shapes: exact (not bounding boxes), triggers included, in
// creation order; shapes that cannot be built; the debug view's primitives.
#include <gtest/gtest.h>

#include <functional>

#include "physics_fixture.h"

namespace rb::test {
namespace {

// Each table row carries a function that adds one collider to a fresh object, and a parameterised
// fixture builds a scene from it and checks the result. The first table asks whether a circle of
// radius 2 around the origin finds the shape; the second checks that an unusable shape stays out
// of the world and is logged once. Plain tests then cover result order, bad radii, fields changed
// after creation and the debug draw list. They share the engine fixture, where a scene is built
// first and physics advances only through whole steps.
struct OverlapCase {
  const char* name;
  std::function<void(GameObject&)> make;  // adds one collider to an object at the origin
  bool hit;                               // against the circle of radius 2 around the origin
};

class OverlapExact : public PhysicsTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapExact, FindsExactlyTheCollidersWithinTheRadius) {
  GameObject* g = nullptr;
  BuildScene([&](Scene& s) {
    g = &s.CreateObject("Shape");
    GetParam().make(*g);
  });
  auto hits = Physics2D::OverlapCircleAll({0, 0}, 2);
  // A row adds one collider, so a hit must give exactly one result even when the shape needs
  // several Box2D pieces, as a concave outline does.
  EXPECT_EQ(hits.size(), GetParam().hit ? 1u : 0u);
  if (!hits.empty()) {
    EXPECT_EQ(&hits[0]->gameObject(), g);
  }
}

// Rows call this before adding the collider, so the object already has its final pose when the
// shape is attached. The angle is in degrees.
void Place(GameObject& g, Vec2 at, float degrees = 0) {
  g.transform().setPosition(at);
  g.transform().setRotation(degrees);
}

// The inner edges lie at x = -2.2 and y = -2.2, so the nearest point is 2.2 from the origin and a
// radius of 2 misses. The hull's long edge from (3, -2.2) to (-2.2, 3) passes on the far side of
// the origin, so testing the hull instead would report a hit.
const std::vector<Vec2> kNotchedL = {{-3, -3}, {3, -3}, {3, -2.2f}, {-2.2f, -2.2f}, {-2.2f, 3}, {-3, 3}};
// The same L with its inner edges at -1.9, which brings both arms within the radius of 2.
const std::vector<Vec2> kCloseL = {{-3, -3}, {3, -3}, {3, -1.9f}, {-1.9f, -1.9f}, {-1.9f, 3}, {-3, 3}};

// Several rows come in pairs just either side of the radius, so a small error in a shape's size or
// position flips one of them. The names become test names, so they must be unique and use only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, OverlapExact,
    ::testing::Values(
        OverlapCase{"CircleJustInside",
                    [](GameObject& g) {
                      // Nearest point at 2.45 - 0.5 = 1.95, inside the radius; the next row's is
                      // at 2.05.
                      Place(g, {2.45f, 0});
                      g.AddComponent<CircleCollider2D>(0.5f);
                    },
                    true},
        OverlapCase{"CircleJustOutside",
                    [](GameObject& g) {
                      Place(g, {2.55f, 0});
                      g.AddComponent<CircleCollider2D>(0.5f);
                    },
                    false},
        OverlapCase{"BoxFaceJustInside",
                    [](GameObject& g) {
                      // The default box is 1 x 1, so its lower face is at 2.45 - 0.5 = 1.95.
                      Place(g, {0, 2.45f});
                      g.AddComponent<BoxCollider2D>();
                    },
                    true},
        OverlapCase{"BoxFaceJustOutside",
                    [](GameObject& g) {
                      Place(g, {0, 2.55f});
                      g.AddComponent<BoxCollider2D>();
                    },
                    false},
        OverlapCase{"BoxCornerInside",
                    [](GameObject& g) {
                      // The nearest corner is (1.25, 1.25), about 1.77 from the origin.
                      Place(g, {1.75f, 1.75f});
                      g.AddComponent<BoxCollider2D>();
                    },
                    true},
        // Its bounding box overlaps the circle's, its corner (1.5, 1.5) is 2.12 away.
        OverlapCase{"BoxCornerOutsideButBoundsOverlap",
                    [](GameObject& g) {
                      Place(g, {2, 2});
                      g.AddComponent<BoxCollider2D>();
                    },
                    false},
        OverlapCase{"TurnedBoxOutsideButBoundsOverlap",
                    [](GameObject& g) {
                      // Turned by 45 degrees, the box shows a flat face to the origin. Its centre
                      // is 3.11 away and the face 2.61, yet its bounds start at about 1.49 on both
                      // axes.
                      Place(g, {2.2f, 2.2f}, 45);
                      g.AddComponent<BoxCollider2D>();
                    },
                    false},
        OverlapCase{"ScaledBoxReachesIn",
                    [](GameObject& g) {
                      Place(g, {0, 2.55f});
                      // At this position an unscaled box misses by 0.05. Scaling makes its half
                      // height 0.65, so the lower face drops to 1.9.
                      g.transform().setLocalScale({1, 1.3f, 1});
                      g.AddComponent<BoxCollider2D>();
                    },
                    true},
        OverlapCase{"OffsetMovesTheShape",
                    [](GameObject& g) {
                      // The object stays at the origin, so ignoring the offset would give a hit.
                      // With it the nearest point is 2.6 - 0.5 = 2.1.
                      g.AddComponent<CircleCollider2D>(0.5f).offset = {2.6f, 0};
                    },
                    false},
        OverlapCase{"EdgeInside",
                    [](GameObject& g) {
                      g.AddComponent<EdgeCollider2D>(std::vector<Vec2>{{-3, 1.9f}, {3, 1.9f}}, false);
                    },
                    true},
        OverlapCase{"EdgeOutside",
                    [](GameObject& g) {
                      g.AddComponent<EdgeCollider2D>(std::vector<Vec2>{{-3, 2.1f}, {3, 2.1f}}, false);
                    },
                    false},
        OverlapCase{
            "LoopAroundTheCircle",
            [](GameObject& g) {
              // A closed edge is an outline and not a filled area: its sides are 3 away, so the
              // circle inside it touches nothing.
              g.AddComponent<EdgeCollider2D>(std::vector<Vec2>{{-3, -3}, {3, -3}, {3, 3}, {-3, 3}}, true);
            },
            false},
        // Concave: its convex hull holds the circle, the shape itself stays 2.2 away.
        OverlapCase{"ConcaveNotchAroundTheCircle",
                    [](GameObject& g) { g.AddComponent<PolygonCollider2D>(kNotchedL); }, false},
        OverlapCase{"ConcaveArmsReachIn", [](GameObject& g) { g.AddComponent<PolygonCollider2D>(kCloseL); },
                    true},
        OverlapCase{"TriggersCount",
                    [](GameObject& g) { g.AddComponent<CircleCollider2D>(0.1f).isTrigger = true; }, true},
        OverlapCase{"DisabledColliderDoesNot",
                    [](GameObject& g) { g.AddComponent<CircleCollider2D>(0.1f).setEnabled(false); }, false},
        OverlapCase{"BodiesCount",
                    [](GameObject& g) {
                      Place(g, {1, 1});
                      g.AddComponent<Rigidbody2D>();
                      g.AddComponent<BoxCollider2D>();
                    },
                    true}),
    [](const ::testing::TestParamInfo<OverlapCase>& i) { return std::string(i.param.name); });

class QueryTest : public PhysicsTest {};

TEST_F(QueryTest, ResultsComeInCreationOrderEachColliderOnce) {
  std::vector<Collider2D*> made;
  Car car;
  BuildScene([&](Scene& s) {
    // The x values are deliberately unsorted, so neither sorting by position nor by distance would
    // pass for creation order.
    for (float x : {1.5f, -1.0f, 0.5f}) {
      auto& g = s.CreateObject("Rock");
      g.transform().setPosition({x, 0});
      made.push_back(&g.AddComponent<CircleCollider2D>(0.2f));
    }
    // A wall loop touching the circle along two of its sides: one collider, several fixtures.
    made.push_back(&s.CreateObject("Walls").AddComponent<EdgeCollider2D>(
        std::vector<Vec2>{{-1.5f, -1.5f}, {1.5f, -1.5f}, {1.5f, 9}, {-1.5f, 9}}, true));
    car = MakeCar(s, "Car", {0, -0.9f});
  });
  // MakeCar adds the shell before the bumper, so the expected list must follow that order.
  made.push_back(car.shell);
  made.push_back(car.bumperCollider);
  auto hits = Physics2D::OverlapCircleAll({0, 0}, 2);
  EXPECT_EQ(hits, made);

  // Switching a collider off and on keeps its place in the order.
  made[0]->setEnabled(false);
  made[0]->setEnabled(true);
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 2), made);
  // The single-result query returns the first in the same order. Had re-enabling moved the
  // collider to the back, this would be made[1].
  EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 2), made[0]);

  std::vector<Collider2D*> reused;
  reused.reserve(16);
  // An unchanged data pointer afterwards shows that the query filled the caller's buffer without
  // reallocating; two results fit easily in the reserved 16.
  const auto* storage = reused.data();
  EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({1.5f, 0}, 0.1f, reused), 2u);  // the rock and the wall
  EXPECT_EQ(reused.data(), storage);
}

TEST_F(QueryTest, BadRadiusFindsNothing) {
  BuildScene([](Scene& s) { s.CreateObject("Rock").AddComponent<CircleCollider2D>(1.0f); });
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, -1).empty());
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, std::nanf("")).empty());
  EXPECT_TRUE(Physics2D::OverlapCircleAll({INFINITY, 0}, 1).empty());
  // Zero is a valid radius and makes a point query: the origin lies inside the rock. Only negative
  // or non-finite input is turned away.
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 0).size(), 1u);
}

struct BadShapeCase {
  const char* name;
  std::function<Collider2D&(GameObject&)> make;
  // Matched as a substring of a log line, so a row may give just the part that matters.
  const char* message;
};

class BadShape : public PhysicsTest, public ::testing::WithParamInterface<BadShapeCase> {};

TEST_P(BadShape, IsReportedOnceAndLeftOut) {
  Collider2D* c = nullptr;
  BuildScene([&](Scene& s) { c = &GetParam().make(s.CreateObject("Bad")); });
  Steps(5);
  EXPECT_FALSE(c->isInWorld());
  // Radius 5 covers every point used by the rows, so an empty result means the shape was left out,
  // not that it was missed.
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 5).empty());
  int lines = 0;
  // Each matching line adds one, so a report repeated on every step would push the count past 1.
  for (const auto& l : Log::History()) lines += l.text.find(GetParam().message) != std::string::npos;
  EXPECT_EQ(lines, 1) << GetParam().message;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BadShape,
    ::testing::Values(
        BadShapeCase{"ZeroBox",
                     [](GameObject& g) -> Collider2D& {
                       return g.AddComponent<BoxCollider2D>(Vec2{0, 1});
                     },
                     "BoxCollider2D on 'Bad': size (0, 1) is too small; it is left out of physics"},
        BadShapeCase{
            "NanCircle",
            [](GameObject& g) -> Collider2D& { return g.AddComponent<CircleCollider2D>(std::nanf("")); },
            "is not a number; it is left out of physics"},
        BadShapeCase{"ZeroScale",
                     [](GameObject& g) -> Collider2D& {
                       // The collider's own radius is fine; the zero scale leaves it with no size.
                       // The message still quotes the unscaled field value, 1.
                       g.transform().setLocalScale({0, 0, 1});
                       return g.AddComponent<CircleCollider2D>(1.0f);
                     },
                     "radius 1 is too small"},
        BadShapeCase{"TwoPointPolygon",
                     [](GameObject& g) -> Collider2D& {
                       return g.AddComponent<PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {1, 0}});
                     },
                     "an outline needs at least 3 distinct points, it has 2"},
        BadShapeCase{"FlatPolygon",
                     [](GameObject& g) -> Collider2D& {
                       // Three distinct points get past the point count check, but they lie on one
                       // line.
                       return g.AddComponent<PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {1, 0}, {2, 0}});
                     },
                     "the outline has no area"},
        BadShapeCase{
            "BowTie",
            [](GameObject& g) -> Collider2D& {
              // The first and third sides cross near (0.67, 0.67). The signed area is not zero, so
              // this row needs the crossing check and cannot be caught by the area check.
              return g.AddComponent<PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {2, 2}, {2, 0}, {0, 1}});
            },
            "the outline crosses itself"},
        BadShapeCase{"OnePointEdge",
                     [](GameObject& g) -> Collider2D& {
                       return g.AddComponent<EdgeCollider2D>(std::vector<Vec2>{{1, 1}}, false);
                     },
                     "a line needs at least 2 distinct points, it has 1"}),
    [](const ::testing::TestParamInfo<BadShapeCase>& i) { return std::string(i.param.name); });

TEST_F(QueryTest, ChangedFieldsTakeEffectWithinEightStepsOrAtOnceOnRefresh) {
  BoxCollider2D *box = nullptr, *other = nullptr;
  Rigidbody2D* puck = nullptr;
  BuildScene([&](Scene& s) {
    box = &s.CreateObject("Crate").AddComponent<BoxCollider2D>(Vec2{0, 0});
    other = Block(s, "Other", {5, 0}, {1, 1}).GetComponent<BoxCollider2D>();
    puck = &Puck(s, "Puck", {6.2f, 0});
  });
  EXPECT_FALSE(box->isInWorld());
  // A plain field write with no Refresh, so the collider has to notice the change by itself during
  // the steps that follow.
  box->size = {1, 1};
  Steps(8);
  EXPECT_TRUE(box->isInWorld());
  EXPECT_EQ(Physics2D::OverlapCircle({0.4f, 0.4f}, 0), box);

  // Grown over the puck and made a trigger at once: the puck is found inside and not pushed out.
  other->size = {3, 3};
  // Both fields change before the single Refresh. Refreshing the larger size while still solid
  // would let it push the puck, which it now covers from 3.5 to 6.5.
  other->isTrigger = true;
  other->Refresh();
  // The point is inside the puck as well. The crate named Other was created first, so it is the
  // one returned, and x = 6.4 is beyond its old edge at 5.5.
  EXPECT_EQ(Physics2D::OverlapCircle({6.4f, 0}, 0), other);
  Steps(10);
  EXPECT_EQ(puck->position(), (Vec2{6.2f, 0}));
  other->isTrigger = false;
  other->Refresh();
  Steps(10);
  // The face is at 6.5 and the puck's radius is 0.3, so it is fully clear at 6.8; the bound leaves
  // 0.1 for solver tolerance.
  EXPECT_GT(puck->position().x, 6.7f);  // solid again: pushed out
}

TEST_F(QueryTest, DebugViewDrawsCollidersAndContactNormals) {
  Car a, b;
  BuildScene([&](Scene& s) {
    a = MakeCar(s, "A", {0, 0});
    b = MakeCar(s, "B", {1.6f, 0}, 90);
    auto& zone = s.CreateObject("Zone");
    zone.transform().setPosition({0, 5});
    zone.AddComponent<CircleCollider2D>(1.0f).isTrigger = true;
    s.CreateObject("Wall").AddComponent<EdgeCollider2D>(std::vector<Vec2>{{-5, -3}, {5, -3}}, false);
  });
  a.body->setVelocity({3, 0});
  // The bumper starts 0.75 short of B and closes 0.06 per step, so contact comes at about step 13
  // and there are normals to draw.
  Steps(20);
  DebugDrawList list;
  DrawPhysicsDebug(SceneManager::GetActiveScene(), list);
  EXPECT_EQ(list.polygons.size(), 4u);  // two shells, two bumpers
  ASSERT_GE(list.circles.size(), 1u);
  EXPECT_EQ(list.circles[0].colour, DebugColours::kTrigger);
  int normals = 0;
  for (const auto& l : list.lines) {
    if (l.colour != DebugColours::kContact) continue;
    ++normals;
    EXPECT_NEAR((l.to - l.from).magnitude(), 0.3f, 1e-4f);
    // The absolute value accepts a normal drawn in either direction.
    EXPECT_NEAR(std::fabs((l.to - l.from).x), 0.3f, 1e-3f);  // along the ramming direction
  }
  EXPECT_GE(normals, 1);
  int walls = 0;
  for (const auto& l : list.lines) walls += l.colour == DebugColours::kStatic;
  // The open two-point edge is a single segment. The zone does not count here, as it is drawn as a
  // circle in the trigger colour.
  EXPECT_EQ(walls, 1);
}

}  // namespace
}  // namespace rb::test
