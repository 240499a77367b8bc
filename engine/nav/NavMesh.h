// NavMesh: the navigation mesh of one scene (a scene service: scene.Service<NavMesh>()), built by Recast
// from an arena's floor rectangle minus its obstacles, each grown by the agents' radius, and queried
// with Detour. Game (x, y) maps to Recast's (x, 0, y). See Nav.h.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace rb {

class DebugDraw;
class Transform;

struct NavBox {
  Vec2 centre;
  Vec2 size;
  float rotation = 0;  // degrees
};

struct NavCircle {
  Vec2 centre;
  float radius = 0;
};

struct NavSegment {
  Vec2 from, to;
};

// What a mesh is built from, in world units.
struct NavBuildInput {
  Vec2 boundsMin, boundsMax;                // the floor: everything inside is walkable but the obstacles
  std::vector<NavBox> boxes;                // solid boxes
  std::vector<NavCircle> circles;           // solid discs
  std::vector<std::vector<Vec2>> polygons;  // solid outlines, convex or not
  std::vector<NavSegment> segments;         // thin walls (edge colliders)
  float agentRadius = 0.5f;                 // obstacles and the floor's edge keep agents' centres this far
  float cellSize = 0.1f;                    // Recast's grid, raised when an arena would need more cells than
  double maxCells = 1'000'000;              // this (a 100 x 100 floor at 0.1)

  // The non-trigger colliders without a body, or on static bodies, at or below `root` (walls and
  // obstacles of an arena), with the floor rectangle set to their bounds. Inactive objects and disabled
  // colliders are skipped unless includeInactive.
  static NavBuildInput FromColliders(const Transform& root, float agentRadius, bool includeInactive = false);
};

// A sensible agent radius for a car of this size (length x width): half its diagonal, so the car can
// turn at a corner of the path without its nose or tail touching the obstacle.
float NavAgentRadiusFor(Vec2 carSize);

class NavMesh final : public SceneService {
 public:
  explicit NavMesh(Scene& scene);
  ~NavMesh() override;
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Replaces the mesh. Bad input or a failed build is reported in the log and returns false; the scene
  // is then without a mesh and agents steer straight at their targets.
  bool Build(const NavBuildInput& input);
  bool BuildFromColliders(const Transform& root, float agentRadius) {
    return Build(NavBuildInput::FromColliders(root, agentRadius));
  }
  void Clear();

  bool isBuilt() const;
  // Changes with every build or clear, so agents know to plan again.
  std::uint32_t version() const { return version_; }
  float agentRadius() const { return agentRadius_; }
  int polygonCount() const;
  double lastBuildMilliseconds() const { return lastBuildMs_; }

  // The nearest point of the mesh within `maxDistance` (horizontally) of p.
  bool SamplePosition(Vec2 p, float maxDistance, Vec2* onMesh) const;
  // Corner points of the shortest path from `from` to `to` (both moved onto the mesh), ending at the
  // reachable point nearest to `to`. False when either end is off the mesh by more than 2 units.
  bool FindPath(Vec2 from, Vec2 to, std::vector<Vec2>& corners) const;
  // Outlines of the mesh's polygons, for tests and the debug view.
  std::vector<std::vector<Vec2>> PolygonOutlines() const;

  void DrawDebug(DebugDraw& draw) const;

  // For agents: Detour's query object (single-threaded) and the filter every polygon passes.
  dtNavMeshQuery* query() const { return query_; }
  const dtQueryFilter& filter() const { return *filter_; }
  static constexpr float kSearchExtent = 2.0f;

 private:
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  std::unique_ptr<dtQueryFilter> filter_;
  std::uint32_t version_ = 0;
  float agentRadius_ = 0;
  double lastBuildMs_ = 0;
};

}  // namespace rb
