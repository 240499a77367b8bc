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
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "StressArena.h"

namespace rb::game {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kStep = 0.02;

struct AiBattle {
  Engine engine;
  std::vector<AI_Controller*> cars;
  std::vector<PathAgent*> agents;

  explicit AiBattle(int n) {
    engine.AddSystem(std::make_unique<PhysicsSystem>());
    bench::StressArena arena(engine, n, 3, 3);
    for (const auto& c : AIManager::instance->Ai_s) {
      cars.push_back(c.get());
      agents.push_back(c->path.get());
    }
  }
};

void Report(benchmark::State& state, double seconds, int n, double perSecond) {
  const double perCar = seconds / static_cast<double>(state.iterations()) / n;
  state.counters["us_per_car_s"] = perCar * perSecond * 1e6;
  state.counters["cars"] = n;
  // ./run bench's table: the whole pass, so that its growth with the number of cars shows. A crowded
  // arena makes each car's neighbourhood fuller: from 10 to 1,000 cars the pass grows as n^1.15 or
  // so; twice the work at 1,000 cars would make it 1.3.
  bench::Figures(state)
      .Row("", "us")
      .Value(seconds / static_cast<double>(state.iterations()) * 1e6)
      .ScalingMax(1.25);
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
