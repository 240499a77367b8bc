// A walled 14 x 8 arena with a block in the middle, its navigation mesh, eight waypoints (the four
// outer ones flagged as corners), the registry and computer-driven cars from the game's own templates
// (chassis, bumper, health, brain, path-finding agent and destination setter). For the rules of the
// cars themselves; the battle's own arenas are driven through the real scene in the other AI tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/nav/Nav.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/SpawnPoint.h"
#include "game/cars/AIManager.h"
#include "game/cars/AI_Controller.h"
#include "game/cars/CarTemplates.h"
#include "support/EngineFixture.h"

namespace rb::game::test {

constexpr Vec2 kArenaInterior{14, 8};

struct AiCar {
  GameObject* root = nullptr;
  AI_Controller* ai = nullptr;
  PathAgent* agent = nullptr;
  DestinationSetter* setter = nullptr;
  Rigidbody2D* body = nullptr;
  SpriteRenderer* sprite = nullptr;
  Vec2 position() const { return root->transform().position().xy(); }
};

class AiArenaTest : public rb::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine.AddSystem(std::make_unique<PhysicsSystem>());
  }

  // Whole physics steps: frames of exactly one fixed step each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(0.02);
  }
  void StepSeconds(double s) { Steps(static_cast<int>(s / 0.02 + 0.5)); }

  static GameObject& Solid(Scene& s, Transform& parent, const std::string& name, Vec2 at, Vec2 size) {
    auto& g = s.CreateObject(name, &parent);
    g.tag = "Wall";
    g.transform().setPosition(at);
    g.AddComponent<BoxCollider2D>(size);
    return g;
  }

  // The arena, the waypoints and the registry; `extra` adds the test's own objects while building.
  void BuildArena(std::vector<Vec2> waypoints = DefaultWaypoints(), std::vector<bool> corners = {},
                  std::function<void(Scene&)> extra = {}) {
    if (corners.empty()) {
      corners.assign(waypoints.size(), false);
      for (size_t i = 0; i < std::min<size_t>(4, waypoints.size()); ++i) corners[i] = true;
    }
    BuildScene([&](Scene& s) {
      auto& arena = s.CreateObject("Arena");
      const Vec2 h = kArenaInterior * 0.5f;
      Solid(s, arena.transform(), "Top", {0, h.y + 0.5f}, {kArenaInterior.x + 2, 1});
      Solid(s, arena.transform(), "Bottom", {0, -h.y - 0.5f}, {kArenaInterior.x + 2, 1});
      Solid(s, arena.transform(), "Left", {-h.x - 0.5f, 0}, {1, kArenaInterior.y});
      Solid(s, arena.transform(), "Right", {h.x + 0.5f, 0}, {1, kArenaInterior.y});
      Solid(s, arena.transform(), "Block", {0, 0}, {2, 2});
      arenaRoot = &arena.transform();
      auto& parent = s.CreateObject("SpawnPoints");
      points.clear();
      for (size_t i = 0; i < waypoints.size(); ++i) {
        auto& p = s.CreateObject("WayPoint" + std::to_string(i), &parent.transform());
        p.transform().setPosition(waypoints[i]);
        auto& sp = p.AddComponent<SpawnPoint>();
        sp.CornerPoint = corners[i];
        points.emplace_back(&sp);
      }
      manager = &s.CreateObject("AIManager").AddComponent<AIManager>();
      if (extra) extra(s);
    });
    ASSERT_TRUE(SceneManager::GetActiveScene().Service<NavMesh>().BuildFromColliders(
        *arenaRoot, NavAgentRadiusFor({1.0f, 0.6f})));
  }

  static std::vector<Vec2> DefaultWaypoints() {
    return {{-6, 3}, {6, 3}, {-6, -3}, {6, -3}, {0, 3}, {0, -3}, {-4, 0}, {4, 0}};
  }

  // A computer-driven car of the game's own template (look 0 unless given) at `at` facing `degrees`, its
  // agent at `speed`; without `brain` a car with the same chassis and nothing that drives it (a
  // stand-in for the player's car, standing still).
  AiCar MakeCar(const std::string& name, Vec2 at, float degrees = 0, float speed = 3, bool brain = true,
                int look = 0) {
    Scene& s = SceneManager::GetActiveScene();
    AiCar c;
    if (brain) {
      c.root = &Instantiate(BuildAiCarTemplate(s, look), Vec3(at), degrees);
      c.root->name = name;
    } else {
      c.root = &s.CreateObject(name);
      c.root->transform().SetPositionAndRotation(Vec3(at), degrees);
      BuildCarChassis(s, *c.root, CarsCatalog::Get().playerCars.front(), AttackerType::Player);
    }
    c.body = c.root->GetComponent<Rigidbody2D>();
    c.sprite = c.root->transform().GetChild(0)->gameObject().GetComponent<SpriteRenderer>();
    c.ai = c.root->GetComponent<AI_Controller>();
    c.agent = c.root->GetComponent<PathAgent>();
    if (c.agent) c.agent->maxSpeed = speed;
    c.setter = c.root->GetComponent<DestinationSetter>();
    return c;
  }

  // Registers every car with the waypoints and starts them, as the countdown's end does.
  void StartCars() {
    std::vector<Ref<SpawnPoint>> w(points.begin(), points.end());
    manager->Init(w);
    manager->InitAllAIs();
  }

  // A plain target object (not a car) at `at`.
  Transform& Marker(const std::string& name, Vec2 at) {
    auto& g = SceneManager::GetActiveScene().CreateObject(name);
    g.transform().setPosition(at);
    return g.transform();
  }

  static bool InsideArena(Vec2 p, float margin = 0) {
    return std::fabs(p.x) <= kArenaInterior.x / 2 - margin && std::fabs(p.y) <= kArenaInterior.y / 2 - margin;
  }

  Transform* arenaRoot = nullptr;
  AIManager* manager = nullptr;
  std::vector<SpawnPoint*> points;
};

}  // namespace rb::game::test
