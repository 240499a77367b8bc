// Representative battle arenas (about 14 x 8 inside their walls, with box, circle and polygon obstacles)
// built from real colliders, and computer-driven cars with a PathAgent. The battle's real arenas belong
// in the game's own tests, built the same way from their scene builders.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/nav/Nav.h"
#include "physics_fixture.h"

namespace rb::test {

constexpr Vec2 kInterior{14, 8};
constexpr Vec2 kCarSize{1.0f, 0.6f};

struct ArenaSpec {
  std::string name;
  std::function<void(Scene&, Transform& root)> obstacles;
  std::vector<Vec2> blocked;  // points inside obstacles: never on the mesh
  std::vector<Vec2> open;     // points well clear of everything: on the mesh
  bool edgeWalls = false;     // walls as one edge loop instead of four boxes
};

inline GameObject& Obstacle(Scene& s, Transform& root, const std::string& name, Vec2 at, float degrees = 0) {
  auto& g = s.CreateObject(name, &root);
  g.tag = "Wall";
  g.transform().setPosition(at);
  g.transform().setRotation(degrees);
  return g;
}

inline void BuildWalls(Scene& s, Transform& root, bool edges) {
  const Vec2 h = kInterior * 0.5f;
  if (edges) {
    Obstacle(s, root, "Walls", {})
        .AddComponent<EdgeCollider2D>(std::vector<Vec2>{{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}},
                                      true);
    return;
  }
  Obstacle(s, root, "Top", {0, h.y + 0.5f}).AddComponent<BoxCollider2D>(Vec2{kInterior.x + 2, 1});
  Obstacle(s, root, "Bottom", {0, -h.y - 0.5f}).AddComponent<BoxCollider2D>(Vec2{kInterior.x + 2, 1});
  Obstacle(s, root, "Left", {-h.x - 0.5f, 0}).AddComponent<BoxCollider2D>(Vec2{1, kInterior.y});
  Obstacle(s, root, "Right", {h.x + 0.5f, 0}).AddComponent<BoxCollider2D>(Vec2{1, kInterior.y});
}

inline std::vector<ArenaSpec> RepresentativeArenas() {
  return {
      {"Pillars",
       [](Scene& s, Transform& r) {
         for (Vec2 p : {Vec2{-3.5f, 2}, Vec2{3.5f, 2}, Vec2{-3.5f, -2}, Vec2{3.5f, -2}})
           Obstacle(s, r, "Pillar", p).AddComponent<BoxCollider2D>(Vec2{1, 1});
         Obstacle(s, r, "Fountain", {0, 0}).AddComponent<CircleCollider2D>(1.0f);
       },
       {{-3.5f, 2}, {3.5f, -2}, {0, 0}, {0.9f, 0}},
       {{-6, 0}, {6, 3}, {0, 3}, {-2, -3}}},
      {"Crossroads",
       [](Scene& s, Transform& r) {
         Obstacle(s, r, "Diamond", {0, 0}, 45).AddComponent<BoxCollider2D>(Vec2{2, 2});
         Obstacle(s, r, "Barrel", {-4, 1.5f}).AddComponent<CircleCollider2D>(0.6f);
         Obstacle(s, r, "Barrel", {4, -1.5f}).AddComponent<CircleCollider2D>(0.6f);
         Obstacle(s, r, "Ramp", {4, 2.5f})
             .AddComponent<PolygonCollider2D>(std::vector<Vec2>{{-1, -0.5f}, {1, -0.5f}, {0, 0.8f}});
       },
       {{0, 0}, {0, 1.3f}, {-4, 1.5f}, {4, -1.5f}, {4, 2.4f}},
       {{-6, -3}, {6, 0}, {0, -3}, {-2, 3}}},
      {"Divider",
       [](Scene& s, Transform& r) {
         // A long wall with a gap at the top, and an L-shaped block in a corner.
         Obstacle(s, r, "Divider", {0, -1}).AddComponent<BoxCollider2D>(Vec2{0.6f, 6});
         Obstacle(s, r, "Block", {0, 0})
             .AddComponent<PolygonCollider2D>(
                 std::vector<Vec2>{{4, -4}, {7, -4}, {7, -3}, {5, -3}, {5, -1}, {4, -1}});
       },
       {{0, -3.5f}, {0, 1.5f}, {4.5f, -2}, {6, -3.5f}},
       {{-5, 0}, {5, 2}, {0, 3.2f}, {6, -1.5f}},
       true},
      {"Open", [](Scene&, Transform&) {}, {}, {{0, 0}, {-6, -3}, {6, 3}}, true},
  };
}

class NavTest : public PhysicsTest {
 protected:
  // Builds the arena and a mesh for cars; returns the arena's root.
  Transform& BuildArena(Scene& s, const ArenaSpec& desc) {
    auto& root = s.CreateObject("Arena");
    BuildWalls(s, root.transform(), desc.edgeWalls);
    desc.obstacles(s, root.transform());
    return root.transform();
  }
  NavMesh& Mesh() { return SceneManager::GetActiveScene().Service<NavMesh>(); }

  struct AgentCar {
    Car car;
    PathAgent* agent = nullptr;
    DestinationSetter* setter = nullptr;
  };
  static AgentCar MakeAgentCar(Scene& s, const std::string& name, Vec2 at, float degrees = 0) {
    AgentCar a;
    a.car = MakeCar(s, name, at, degrees);
    a.car.body->freezeRotation = false;
    a.agent = &a.car.root->AddComponent<PathAgent>();
    a.setter = &a.car.root->AddComponent<DestinationSetter>();
    return a;
  }
  static bool Inside(Vec2 p, float margin = 0) {
    return std::fabs(p.x) <= kInterior.x / 2 - margin && std::fabs(p.y) <= kInterior.y / 2 - margin;
  }
};

}  // namespace rb::test
