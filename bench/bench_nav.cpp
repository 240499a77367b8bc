// Navigation costs: building an arena's mesh, and the agents' share of a physics step for 10, 100 and
// 1,000 cars hunting in an arena sized for them (half chase another car, half drive to waypoints; each
// changes its target every 2 s, as the computer-driven cars' scans do). The physics step between agent
// updates is not timed. Budgets: a 10-car arena's mesh under 5 ms, a 100-car one under 50 ms; 10 agents
// under 50 us per step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>

#include "BenchSupport.h"
#include "engine/core/Core.h"
#include "engine/nav/Nav.h"
#include "engine/physics/Physics.h"

namespace rb {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kCarArea = 11.2f;  // arena area per car: 10 cars in 14 x 8
const Vec2 kCar{1.0f, 0.6f};

struct Arena {
  float w, h;
};

Arena ArenaFor(int cars) {
  float w = std::sqrt(static_cast<float>(cars) * kCarArea * 16.0f / 9.0f);
  return {w, w * 9.0f / 16.0f};
}

// Walls, and a pillar or a barrel every 25 square units, on a grid.
void BuildArena(Scene& s, Transform& root, Arena a) {
  auto wall = [&](Vec2 at, Vec2 size) {
    auto& g = s.CreateObject("Wall", &root);
    g.transform().setPosition(at);
    g.AddComponent<BoxCollider2D>(size);
  };
  wall({0, a.h / 2 + 0.5f}, {a.w + 2, 1});
  wall({0, -a.h / 2 - 0.5f}, {a.w + 2, 1});
  wall({a.w / 2 + 0.5f, 0}, {1, a.h});
  wall({-a.w / 2 - 0.5f, 0}, {1, a.h});
  int cols = std::max(2, static_cast<int>(a.w / 5)), rows = std::max(2, static_cast<int>(a.h / 5));
  for (int i = 0; i < cols; ++i)
    for (int j = 0; j < rows; ++j) {
      auto& g = s.CreateObject("Obstacle", &root);
      g.transform().setPosition({-a.w / 2 + (static_cast<float>(i) + 0.5f) * a.w / static_cast<float>(cols),
                                 -a.h / 2 + (static_cast<float>(j) + 0.5f) * a.h / static_cast<float>(rows)});
      if ((i + j) % 2)
        g.AddComponent<BoxCollider2D>(Vec2{1, 1});
      else
        g.AddComponent<CircleCollider2D>(0.5f);
    }
}

void BM_NavMeshBuild(benchmark::State& state) {
  const int cars = static_cast<int>(state.range(0));
  Engine engine;
  Arena a = ArenaFor(cars);
  Transform* root = nullptr;
  SceneManager::Register("BenchNavBuild", 96, [&](Scene& s) {
    root = &s.CreateObject("Arena").transform();
    BuildArena(s, *root, a);
  });
  SceneManager::LoadSceneNow("BenchNavBuild");
  NavMesh& mesh = SceneManager::GetActiveScene().Service<NavMesh>();
  auto input = NavBuildInput::FromColliders(*root, NavAgentRadiusFor(kCar));
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(mesh.Build(input));
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  state.counters["arena_w"] = a.w;
  state.counters["arena_h"] = a.h;
  state.counters["polygons"] = mesh.polygonCount();
  // Built while a battle loads; the 1,000-car arena is a stress size, not a level.
  bench::Figures f(state);
  f.Row("", "ms").Value(seconds / static_cast<double>(state.iterations()) * 1e3);
  // A battle arena's mesh takes about 3 ms: 5 ms leaves room for a loaded machine, not for twice the work.
  if (cars == 10) f.BudgetMax(5);
  if (cars == 100) f.BudgetMax(50);
}
BENCHMARK(BM_NavMeshBuild)->Arg(10)->Arg(100)->Arg(1000)->ArgName("cars")->Unit(benchmark::kMillisecond);

void BM_AgentsStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine engine;
  Arena a = ArenaFor(n);
  std::mt19937 rng(11);
  std::vector<PathAgent*> agents;
  std::vector<DestinationSetter*> setters;
  std::vector<Transform*> cars, waypoints;
  SceneManager::Register("BenchAgents", 95, [&](Scene& s) {
    auto& root = s.CreateObject("Arena").transform();
    BuildArena(s, root, a);
    s.Service<NavMesh>().BuildFromColliders(root, NavAgentRadiusFor(kCar));
    int cols = static_cast<int>(std::ceil(std::sqrt(n * a.w / a.h)));
    int rows = (n + cols - 1) / cols;
    for (int i = 0; i < n; ++i) {
      auto& car = s.CreateObject("Car");
      // Between the obstacles' grid lines.
      car.transform().setPosition(
          {-a.w / 2 + (static_cast<float>(i % cols) + 0.5f) * a.w / static_cast<float>(cols),
           -a.h / 2 + (static_cast<float>(i / cols) + 0.5f) * a.h / static_cast<float>(rows)});
      car.AddComponent<Rigidbody2D>();
      car.AddComponent<BoxCollider2D>(kCar);
      agents.push_back(&car.AddComponent<PathAgent>());
      setters.push_back(&car.AddComponent<DestinationSetter>());
      cars.push_back(&car.transform());
    }
    std::uniform_real_distribution<float> x(-a.w / 2 + 1, a.w / 2 - 1), y(-a.h / 2 + 1, a.h / 2 - 1);
    for (int i = 0; i < std::max(8, n / 4); ++i) {
      auto& w = s.CreateObject("WayPoint");
      w.transform().setPosition({x(rng), y(rng)});
      waypoints.push_back(&w.transform());
    }
  });
  SceneManager::LoadSceneNow("BenchAgents");
  PhysicsWorld& world = SceneManager::GetActiveScene().Service<PhysicsWorld>();
  // Agents are driven here directly, one physics step at a time.
  engine.clock().inFixedStep = true;
  engine.clock().fixedDeltaTime = 0.02f;

  auto retarget = [&](int step) {
    for (size_t i = 0; i < setters.size(); ++i) {
      if ((step + static_cast<int>(i) * 7) % 100 != 0) continue;
      if (i % 2 == 0) {
        setters[i]->target = cars[std::uniform_int_distribution<size_t>(0, cars.size() - 1)(rng)];
      } else {
        setters[i]->target = waypoints[std::uniform_int_distribution<size_t>(0, waypoints.size() - 1)(rng)];
      }
    }
  };
  int step = 0;
  double total = 0, worst = 0;
  auto run = [&](bool timed) {
    retarget(step++);
    auto t0 = Clock::now();
    for (PathAgent* agent : agents) agent->FixedUpdate();
    double dt = std::chrono::duration<double>(Clock::now() - t0).count();
    world.Step(0.02f);
    return timed ? dt : 0.0;
  };
  for (int i = 0; i < 100; ++i) run(false);  // every agent has planned once
  for (auto _ : state) {
    double dt = run(true);
    total += dt;
    worst = std::max(worst, dt);
    state.SetIterationTime(dt);
  }
  state.counters["agents"] = n;
  state.counters["per_agent_us"] = total / static_cast<double>(state.iterations()) / n * 1e6;
  state.counters["worst_step_us"] = worst * 1e6;
  bench::Figures f(state);
  // Detour's crowd looks at each agent's neighbours: 10 to 1,000 agents grow as n^1.35 or so.
  f.Row("", "us").Value(total / static_cast<double>(state.iterations()) * 1e6).ScalingMax(1.45);
  if (n == 10) f.BudgetMax(50);
}
BENCHMARK(BM_AgentsStep)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->ArgName("agents")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
