// The core's per-frame cost: 2,000 objects with 3 components each (Update and FixedUpdate dispatch),
// 10,000 pending delayed calls and 1,000 suspended routines. Budget: one frame under 0.25 ms.
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchSupport.h"
#include "engine/core/Core.h"

namespace rb {
namespace {

class Spinner : public Component {
  RB_COMPONENT(Spinner)
 public:
  float angle = 0;
  int ticks = 0;
  void Update() override { angle += Time::deltaTime() * 30.0f; }
  void FixedUpdate() override { ++ticks; }
  void Later() { ++ticks; }
  RB_INVOKE_TABLE(Spinner, Component, RB_METHOD(Spinner, Later))
  Routine Sleep() {
    for (;;) co_await Wait{1000.0};
  }
};

void BM_CoreFrame(benchmark::State& state) {
  Engine engine;
  const int objects = static_cast<int>(state.range(0));
  SceneManager::Register("Bench", 99, [&](Scene& s) {
    for (int i = 0; i < objects; ++i) {
      auto& g = s.CreateObject("Obj" + std::to_string(i));
      for (int k = 0; k < 3; ++k) g.AddComponent<Spinner>();
    }
  });
  SceneManager::LoadSceneNow("Bench");
  engine.RunFrames(2);
  auto spinners = FindObjectsOfType<Spinner>();
  for (int i = 0; i < 10000; ++i) spinners[static_cast<size_t>(i) % spinners.size()]->Invoke("Later", 1e6f);
  for (int i = 0; i < 1000; ++i)
    spinners[static_cast<size_t>(i)]->StartRoutine(spinners[static_cast<size_t>(i)]->Sleep());
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    engine.Frame(1.0 / 60.0);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["objects"] = objects;
  state.counters["components"] = static_cast<double>(spinners.size());
  // The engine's own dispatch, nothing underneath to compare with; the budget is for 2,000 objects.
  bench::Figures f(state);
  f.Row("", "ms").Value(seconds / static_cast<double>(state.iterations()) * 1e3);
  if (objects == 2000) f.BudgetMax(0.25);
}
BENCHMARK(BM_CoreFrame)->Arg(500)->Arg(2000)->Arg(8000)->ArgName("objects")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
