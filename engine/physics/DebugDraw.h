// DebugDraw: the primitives of the debug view (colliders, contact normals, navigation meshes and
// paths), in world units. The physics and navigation modules only produce them; the presentation
// layer implements the interface and draws them over the scene when its toggle key is on.
//
//   class SdlDebugDraw : public DebugDraw { ... };   // presentation side
//   DrawPhysicsDebug(scene, drawer);                  // colliders, then contacts
//   DrawNavDebug(scene, drawer);                      // engine/nav/Nav.h: mesh, then agent paths
//
// Colours used: solid dynamic colliders green (grey when asleep), kinematic cyan, static blue, triggers
// yellow; contact points and normals red; navigation polygons teal, agent paths magenta.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace rb {

class Scene;

class DebugDraw {
 public:
  virtual ~DebugDraw() = default;
  virtual void Line(Vec2 from, Vec2 to, Color colour) = 0;
  virtual void Circle(Vec2 centre, float radius, Color colour) = 0;  // outline
  // Closed outline through `count` points.
  virtual void Polygon(const Vec2* points, int count, Color colour) = 0;
};

// Records the primitives, for tests and for drawing them later.
class DebugDrawList final : public DebugDraw {
 public:
  struct LineItem {
    Vec2 from, to;
    Color colour;
  };
  struct CircleItem {
    Vec2 centre;
    float radius;
    Color colour;
  };
  struct PolygonItem {
    std::vector<Vec2> points;
    Color colour;
  };
  void Line(Vec2 from, Vec2 to, Color colour) override { lines.push_back({from, to, colour}); }
  void Circle(Vec2 centre, float radius, Color colour) override {
    circles.push_back({centre, radius, colour});
  }
  void Polygon(const Vec2* points, int count, Color colour) override {
    polygons.push_back({std::vector<Vec2>(points, points + count), colour});
  }
  void Clear() {
    lines.clear();
    circles.clear();
    polygons.clear();
  }
  std::vector<LineItem> lines;
  std::vector<CircleItem> circles;
  std::vector<PolygonItem> polygons;
};

namespace DebugColours {
constexpr Color kDynamic{0.3f, 0.9f, 0.3f, 1};
constexpr Color kSleeping{0.6f, 0.6f, 0.6f, 1};
constexpr Color kKinematic{0.3f, 0.9f, 0.9f, 1};
constexpr Color kStatic{0.35f, 0.5f, 1.0f, 1};
constexpr Color kTrigger{1.0f, 0.9f, 0.2f, 1};
constexpr Color kContact{1.0f, 0.2f, 0.2f, 1};
constexpr Color kNavMesh{0.2f, 0.7f, 0.7f, 1};
constexpr Color kNavPath{1.0f, 0.3f, 1.0f, 1};
}  // namespace DebugColours

// The colliders of the scene's physics world, then the points and normals of its touching contacts.
void DrawPhysicsDebug(const Scene& scene, DebugDraw& draw);

}  // namespace rb
