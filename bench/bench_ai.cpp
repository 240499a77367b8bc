// The computer-driven cars' own cost, for 10, 100 and 1,000 of the game's AI cars hunting each other
// in a walled arena sized for them (the area per car of a battle arena, crates about, waypoints on a
// grid, its navigation mesh), all of them started by the registry and driving:
//   Scan    one pass of every car's scan (the circle query and the target rules);
//   Drive   one physics step of every car's brain and path-finding agent (mirror, progress watch,
//           corridor upkeep, steering); the engine's own step runs untimed in between;
//   Frame   a whole 0.02 s frame of the battle (physics, contacts, scans, routines included).
// Counter "us_per_car_s": microseconds per car per second of game time (2 scans or 50 steps a second).
//
// Baseline (release, this machine, 15 cores, one thread), us per car per game second:
//   cars     Scan    Drive    Frame
//     10      2.6     12.5     56
//    100      7.4     21.6     95
//   1000      5.9     64.8    453   (a frame of 1,000 is 9 ms, mostly the physics of the pile-ups)
// A full round of 1,000 scans takes 3 ms; the cars' scans are spread over the frames of each half
// second, so a frame carries about a thirtieth of that.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/core/Core.h"
#include "engine/nav/Nav.h"
#include "engine/physics/Physics.h"
#include "game/battle/SpawnPoint.h"
#include "game/cars/AIManager.h"
#include "game/cars/AI_Controller.h"
#include "game/cars/CarTemplates.h"
#include "game/cars/HealthManager.h"
#include "game/content/CarsCatalog.h"

namespace rb::game {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kCarArea = 11.2f;  // arena area per car: 10 cars in about 14 x 8, like a battle arena
constexpr double kStep = 0.02;

struct AiBattle {
  Engine engine;
  std::vector<AI_Controller*> cars;
  std::vector<PathAgent*> agents;

  explicit AiBattle(int n) {
    engine.AddSystem(std::make_unique<PhysicsSystem>());
    const float w = std::sqrt(static_cast<float>(n) * kCarArea * 16.0f / 9.0f), h = w * 9.0f / 16.0f;
    const std::string name = "BenchAi" + std::to_string(n);
    std::vector<Ref<SpawnPoint>> waypoints;
    SceneManager::Register(name, 100 + n, [&](Scene& s) {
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
    const int cols = static_cast<int>(std::ceil(std::sqrt(n * w / h)));
    const int rows = (n + cols - 1) / cols;
    Random::InitState(7);
    for (int i = 0; i < n; ++i) {
      const float x = -w / 2 + (static_cast<float>(i % cols) + 0.5f) * w / static_cast<float>(cols);
      const float y = -h / 2 + (static_cast<float>(i / cols) + 0.5f) * h / static_cast<float>(rows);
      GameObject& car = Instantiate(*templates[static_cast<size_t>(i % looks)], Vec3(x + 0.3f, y + 0.2f),
                                    Random::Range(0.0f, 360.0f));
      car.name += std::to_string(i);
      auto& health = *car.GetComponent<HealthManager>();
      health.health = health.maxHealth = 1e9f;  // nobody dies: the count stays n
      car.GetComponent<PathAgent>()->maxSpeed = 3;
    }
    AIManager& registry = *AIManager::instance;
    registry.Init(waypoints);
    registry.InitAllAIs();
    for (const auto& c : registry.Ai_s) {
      cars.push_back(c.get());
      agents.push_back(c->path.get());
    }
    engine.RunSeconds(3, kStep);  // under way, scans spread, the first rams done
  }
};

void Report(benchmark::State& state, double seconds, int n, double perSecond) {
  const double perCar = seconds / static_cast<double>(state.iterations()) / n;
  state.counters["us_per_car_s"] = perCar * perSecond * 1e6;
  state.counters["cars"] = n;
  // ./run bench's table: the whole pass, so that its growth with the number of cars shows.
  bench::Figures(state).Row("", "us").Value(seconds / static_cast<double>(state.iterations()) * 1e6);
}

void BM_AiScan(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  AiBattle battle(n);
  double total = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (AI_Controller* car : battle.cars) car->ScanOnce();
    const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
    total += dt;
    state.SetIterationTime(dt);
    state.PauseTiming();
    battle.engine.Frame(kStep);  // the world moves on between passes
    state.ResumeTiming();
  }
  Report(state, total, n, 2.0);  // two passes a second
}

void BM_AiDrive(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  AiBattle battle(n);
  double total = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (size_t i = 0; i < battle.cars.size(); ++i) {
      battle.cars[i]->FixedUpdate();
      battle.agents[i]->FixedUpdate();
    }
    const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
    total += dt;
    state.SetIterationTime(dt);
    state.PauseTiming();
    battle.engine.Frame(kStep);
    state.ResumeTiming();
  }
  Report(state, total, n, 1.0 / kStep);  // fifty steps a second
}

void BM_AiFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  AiBattle battle(n);
  double total = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    battle.engine.Frame(kStep);
    const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
    total += dt;
    state.SetIterationTime(dt);
  }
  Report(state, total, n, 1.0 / kStep);
}

BENCHMARK(BM_AiScan)->Arg(10)->Arg(100)->Arg(1000)->ArgName("cars")->UseManualTime()->Unit(
    benchmark::kMicrosecond);
BENCHMARK(BM_AiDrive)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->ArgName("cars")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AiFrame)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->ArgName("cars")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rb::game

BENCHMARK_MAIN();
