// Long runs of the real scenes, headless as `rambash --headless` runs them, and in a window:
//   Menu    the main menu for a minute of game time, drawn once a second (its pictures in memory):
//           peak resident memory, under 150 MB.
//   Battle  ten minutes of game time of the battle scene in the arena mode with ten cars (the player's
//           steered at the nearest opponent, nobody dies): peak resident memory under 150 MB, no growth
//           of the resident memory from minute 1 to minute 10 beyond 5 %, the frames' p50, p99 and
//           worst (no drawing; the worst frame's own CPU time under 0.2 ms, about twice what it takes,
//           since a shared machine preempts a frame now and then) and game seconds per wall second
//           (at least 500).
//   Windowed  ten minutes of autoplay in a window under Xvfb, from the splash on, every frame drawn and
//           shown, frames of the wall-clock time paced at 60 a second as a display's vertical sync
//           would (Xvfb has none), the raster cache in a fresh folder: peak resident memory under
//           150 MB (beside the bare window program's, what the X and GL libraries hold alone), growth
//           from minute 1 to minute 10 at most 5 % (the median resident size over the first and over
//           the last tenth of the run), the worst frame during fights at most 3 times the median frame
//           of the run, every scene's loads (the frame that loads it) on a row of their own, the
//           slowest under 500 ms, and no raster made inside a frame (they are prepared at the loads or
//           made by the worker).
// Under RAMBASH_BENCH_SMOKE (the test command's smoke) each runs ten seconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "GameRun.h"
#include "Process.h"
#include "XServer.h"
#include "tests/support/TempDir.h"

namespace rb::bench {
namespace {

using Clock = std::chrono::steady_clock;

double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Minutes of a long run: ten seconds under the smoke, RAMBASH_SOAK_SECONDS when set (to look at one
// figure without waiting for the whole run).
double GameMinutes(double full) {
  if (std::getenv("RAMBASH_BENCH_SMOKE")) return 10.0 / 60.0;
  if (const char* s = std::getenv("RAMBASH_SOAK_SECONDS")) return std::max(1.0, std::atof(s)) / 60.0;
  return full;
}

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
    f.Row("frame_worst_cpu", "ms").Value(Percentile(frameCpuMs, 1.0)).BudgetMax(0.2);
    f.Row("speed", "x").Value(frames / 60.0 / wall).BudgetMin(500);
  }
}
BENCHMARK(BM_HeadlessBattle10Cars)->Iterations(1)->Unit(benchmark::kMillisecond);

// The resident size of the bare window program (a window, its GL renderer, one frame shown): what the X
// client libraries and the GL driver hold before the game holds anything; 0 when it cannot be read.
double BareWindowMegabytes() {
  Child bare({RAMBASH_BARE_WINDOW_EXE}, {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", XServer::Display()}});
  double mb = 0;
  if (bare.ReadLine(20) == "ready") {
    std::ifstream in("/proc/" + std::to_string(bare.pid()) + "/status");
    for (std::string line; std::getline(in, line);)
      if (line.rfind("VmRSS:", 0) == 0) mb = std::atof(line.c_str() + 6) / 1024;
  }
  bare.Write("\n");
  bare.Wait();
  return mb;
}

void BM_WindowedAutoplay(benchmark::State& state) {
  if (!XServer::UseForThisProcess()) {
    state.SkipWithError("no X display and no Xvfb to start one");
    return;
  }
  const double seconds = GameMinutes(10) * 60;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
  for (auto _ : state) {
    ResetPeakResident();
    test::TempDir cache;
    GameRun run(GameRunOptions::Windowed().Autoplay().Cache((cache / "rasters").string()));
    SceneManager::LoadSceneNow("Splash");
    std::vector<double> frames, fight, work;
    std::map<std::string, std::vector<double>> loads;
    // Resident size twice a second, for its level in the first and the last tenth of the run.
    std::vector<double> rssFirst, rssLast;
    double nextRssSample = 0;
    long long loadsSeen = run.render->scenesLoaded();
    const auto start = Clock::now();
    auto frameStart = start;
    auto last = start;
    for (;;) {
      const double elapsed = std::chrono::duration<double>(frameStart - start).count();
      if (elapsed >= seconds) break;
      const double dt = std::min(std::chrono::duration<double>(frameStart - last).count(), 0.1);
      last = frameStart;
      run.engine->Frame(dt > 0 ? dt : 1.0 / 60);
      const auto done = Clock::now();
      work.push_back(std::chrono::duration<double, std::milli>(done - frameStart).count());
      // The display's pace: the next frame starts at the next vertical blank, or at once when late.
      auto next = frameStart + period;
      if (next > done)
        std::this_thread::sleep_until(next);
      else
        next = done;
      const double ms = std::chrono::duration<double, std::milli>(next - frameStart).count();
      if (run.render->scenesLoaded() != loadsSeen) {
        loadsSeen = run.render->scenesLoaded();
        loads[SceneManager::GetActiveScene().name()].push_back(ms);
      } else {
        frames.push_back(ms);
        if (game::GameController* gc = game::GameController::instance.get(); gc && gc->IsFightRunning())
          fight.push_back(ms);
      }
      if (elapsed >= nextRssSample) {
        nextRssSample = elapsed + 0.5;
        if (elapsed < seconds / 10) rssFirst.push_back(ResidentMegabytes());
        if (elapsed >= seconds * 0.9) rssLast.push_back(ResidentMegabytes());
      }
      frameStart = next;
    }
    // A menu holds less than a battle: one reading at each end would compare scenes, not minutes.
    const double rssMinuteOne = Median(rssFirst), rssMinuteTen = Median(rssLast);
    const TextureCache::Stats& rasters = run.render->painter()->textures().stats();
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["fight_frames"] = static_cast<double>(fight.size());
    state.counters["rasters_prepared"] = static_cast<double>(rasters.prepared);
    state.counters["rasters_by_worker"] = static_cast<double>(rasters.byWorker);
    state.counters["texture_mb"] = static_cast<double>(run.render->painter()->textures().bytes()) / (1 << 20);
    Figures f(state);
    f.Row("peak_rss", "MB").Value(PeakResidentMegabytes()).Baseline(BareWindowMegabytes()).BudgetMax(150);
    f.Row("rss_minute_1", "MB").Value(rssMinuteOne);
    f.Row("rss_minute_10", "MB").Value(rssMinuteTen);
    f.Row("rss_growth", "%").Value((rssMinuteTen - rssMinuteOne) / rssMinuteOne * 100).BudgetMax(5);
    f.Row("fight_frame_worst", "ms").Value(Percentile(fight, 1.0)).Baseline(Median(frames)).BudgetRatio(3);
    f.Row("frame_p99", "ms").Value(Percentile(frames, 0.99)).Baseline(Median(frames));
    f.Row("work_p50", "ms").Value(Percentile(work, 0.5));
    f.Row("work_worst", "ms").Value(Percentile(work, 1.0));
    f.Row("rasters_in_frames", "").Value(static_cast<double>(rasters.madeInFrames)).BudgetMax(0);
    for (const auto& [name, times] : loads) {
      f.Row("load_" + name, "ms").Value(Percentile(times, 1.0)).BudgetMax(500);
      state.counters["loads_" + name] = static_cast<double>(times.size());
    }
  }
}
BENCHMARK(BM_WindowedAutoplay)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb::bench

BENCHMARK_MAIN();
