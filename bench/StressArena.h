// A battle of N of the game's computer-driven cars, for the suites that need more cars than a battle
// arena holds: a walled arena sized for them (the area per car of a battle arena, a crate every 7 x 6
// units, waypoints on a 3-unit grid), its navigation mesh, the game's own car templates (every look)
// with endless health, registered and started by the game's registry, already fighting.
//
//   Engine engine;
//   engine.AddSystem(std::make_unique<PhysicsSystem>());
//   StressArena arena(engine, 100);
//   engine.Frame(0.02);
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/nav/Nav.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/battle/SpawnPoint.h"
#include "game/cars/AIManager.h"
#include "game/cars/AI_Controller.h"
#include "game/cars/CarTemplates.h"
#include "game/cars/HealthManager.h"
#include "game/content/CarsCatalog.h"

namespace rb::bench {

struct StressArena {
  static constexpr float kCarArea = 11.2f;  // 10 cars in about 14 x 8, like a battle arena
  float w = 0, h = 0;

  // topSpeed: the path agents' top speed, 0 for the templates' own.
  StressArena(Engine& engine, int cars, double warmSeconds = 3, float topSpeed = 0) {
    using namespace game;
    PlayerPrefs::UseInMemory();
    Random::InitState(7);
    w = std::sqrt(static_cast<float>(cars) * kCarArea * 16.0f / 9.0f);
    h = w * 9.0f / 16.0f;
    const std::string name = "BenchStress" + std::to_string(cars);
    std::vector<Ref<SpawnPoint>> waypoints;
    SceneManager::Register(name, 200 + cars, [&](Scene& s) {
      auto& arena = s.CreateObject("Arena");
      auto solid = [&](Vec2 at, Vec2 size) {
        auto& g = s.CreateObject("Wall", &arena.transform());
        g.tag = "Wall";
        g.transform().setPosition(at);
        g.AddComponent<BoxCollider2D>(size);
      };
      solid({0, h / 2 + 0.5f}, {w + 2, 1});
      solid({0, -h / 2 - 0.5f}, {w + 2, 1});
      solid({w / 2 + 0.5f, 0}, {1, h});
      solid({-w / 2 - 0.5f, 0}, {1, h});
      for (float x = -w / 2 + 4; x < w / 2 - 3; x += 7)
        for (float y = -h / 2 + 3; y < h / 2 - 2; y += 6) solid({x, y}, {1, 1});
      auto& points = s.CreateObject("SpawnPoints");
      int k = 0;
      for (float x = -w / 2 + 1.5f; x < w / 2 - 1; x += 3)
        for (float y = -h / 2 + 1.5f; y < h / 2 - 1; y += 3) {
          auto& p = s.CreateObject("WayPoint" + std::to_string(k++), &points.transform());
          p.transform().setPosition({x + 1.2f, y + 1.2f});
          auto& sp = p.AddComponent<SpawnPoint>();
          sp.CornerPoint = k <= 4;
          waypoints.emplace_back(&sp);
        }
      s.CreateObject("AIManager").AddComponent<AIManager>();
    });
    SceneManager::LoadSceneNow(name);
    Scene& s = SceneManager::GetActiveScene();
    s.Service<NavMesh>().BuildFromColliders(GameObject::Find("Arena")->transform(),
                                            CarsCatalog::Get().chassis.bodySize.y * 0.5f + 0.05f);
    const int looks = static_cast<int>(CarsCatalog::Get().aiCars.size());
    std::vector<Ref<GameObject>> templates;
    for (int i = 0; i < looks; ++i) templates.emplace_back(&BuildAiCarTemplate(s, i));
    const int cols = static_cast<int>(std::ceil(std::sqrt(cars * w / h)));
    const int rows = (cars + cols - 1) / cols;
    for (int i = 0; i < cars; ++i) {
      const float x = -w / 2 + (static_cast<float>(i % cols) + 0.5f) * w / static_cast<float>(cols);
      const float y = -h / 2 + (static_cast<float>(i / cols) + 0.5f) * h / static_cast<float>(rows);
      GameObject& car = Instantiate(*templates[static_cast<size_t>(i % looks)], Vec3(x + 0.3f, y + 0.2f),
                                    Random::Range(0.0f, 360.0f));
      car.name += std::to_string(i);
      auto& health = *car.GetComponent<HealthManager>();
      health.health = health.maxHealth = 1e9f;  // nobody dies: the count stays the same
      if (topSpeed > 0) car.GetComponent<PathAgent>()->maxSpeed = topSpeed;
    }
    AIManager& registry = *AIManager::instance;
    registry.Init(waypoints);
    registry.InitAllAIs();
    engine.RunSeconds(warmSeconds, 0.02);  // under way, scans spread, the first rams done
  }
};

}  // namespace rb::bench
