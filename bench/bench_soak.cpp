// Long runs of the real scenes, headless, as `rambash --headless` runs them:
//   Menu    the main menu for a minute of game time, drawn once a second (its pictures in memory):
//           peak resident memory, under 150 MB.
//   Battle  ten minutes of game time of the battle scene in the arena mode with ten cars (the player's
//           steered at the nearest opponent, nobody dies): peak resident memory under 150 MB, no growth
//           of the resident memory from minute 1 to minute 10 beyond 5 %, the frames' p50, p99 and
//           worst (no drawing; the worst frame's own CPU time under 4 ms, since a shared machine
//           preempts a frame now and then) and game seconds per wall second (at least 500).
// Under RAMBASH_BENCH_SMOKE (the test command's smoke) both run ten seconds of game time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "BenchSupport.h"
#include "GameRun.h"

namespace rb::bench {
namespace {

using Clock = std::chrono::steady_clock;

double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double GameMinutes(double full) { return std::getenv("RAMBASH_BENCH_SMOKE") ? 10.0 / 60.0 : full; }

void BM_MenuMemory(benchmark::State& state) {
  for (auto _ : state) {
    ResetPeakResident();
    GameRun run;
    SceneManager::LoadSceneNow("MainMenu");
    const int seconds = static_cast<int>(GameMinutes(1) * 60);
    for (int s = 0; s < seconds; ++s) {
      run.Seconds(1);
      run.render->DrawFrame();
    }
    Figures(state).Row("", "MB").Value(PeakResidentMegabytes()).BudgetMax(150);
  }
}
BENCHMARK(BM_MenuMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HeadlessBattle10Cars(benchmark::State& state) {
  for (auto _ : state) {
    ResetPeakResident();
    GameRun run;
    if (!run.StartBattle(9)) {
      state.SkipWithError("the battle did not reach its fight with nine opponents");
      return;
    }
    const int frames = static_cast<int>(GameMinutes(10) * 60 * 60);
    const int minuteOne = frames / 10;
    std::vector<double> frameMs, frameCpuMs;
    frameMs.reserve(static_cast<size_t>(frames));
    frameCpuMs.reserve(static_cast<size_t>(frames));
    double rssAtMinuteOne = 0, movingSum = 0;
    int movingSamples = 0;
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
      const auto t0 = Clock::now();
      const double c0 = ThreadCpuMs();
      run.Frame();
      frameCpuMs.push_back(ThreadCpuMs() - c0);
      frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      if (i + 1 == minuteOne) rssAtMinuteOne = ResidentMegabytes();
      if (i % 60 == 0) {  // untimed: a fight, not a parking lot
        for (Rigidbody2D* body : FindObjectsOfType<Rigidbody2D>())
          movingSum += body->velocity().magnitude() > 0.2f;
        ++movingSamples;
      }
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double rssAtEnd = ResidentMegabytes();
    const int opponents = GameRun::Opponents();
    if (opponents != 9) state.SkipWithError("the fight lost cars on the way");
    state.counters["opponents"] = opponents;
    state.counters["moving"] = movingSum / std::max(1, movingSamples);
    Figures f(state);
    f.Row("peak_rss", "MB").Value(PeakResidentMegabytes()).BudgetMax(150);
    f.Row("rss_growth", "%").Value((rssAtEnd - rssAtMinuteOne) / rssAtMinuteOne * 100).BudgetMax(5);
    f.Row("frame_p50", "ms").Value(Percentile(frameMs, 0.50));
    f.Row("frame_p99", "ms").Value(Percentile(frameMs, 0.99));
    f.Row("frame_worst", "ms").Value(Percentile(frameMs, 1.0));
    // A shared machine preempts a frame now and then; what the game itself spent is its CPU time.
    f.Row("frame_worst_cpu", "ms").Value(Percentile(frameCpuMs, 1.0)).BudgetMax(4);
    f.Row("speed", "x").Value(frames / 60.0 / wall).BudgetMin(500);
  }
}
BENCHMARK(BM_HeadlessBattle10Cars)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb::bench

BENCHMARK_MAIN();
