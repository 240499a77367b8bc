// Start-up as a player feels it, each figure against a bare SDL program doing the same setup, timed as
// whole processes in turns:
//   Splash    the default start (the splash scene) to its first frame: headless against a bare program
//             that starts SDL without video, windowed against one that opens a window and renderer and
//             presents a frame. Budget: under 300 ms and at most twice the bare program.
//   MainMenu  the start with --scene MainMenu to its first drawn frame, the same two ways. Budget: under
//             300 ms and at most twice the bare program in a window; headless, where the bare program
//             opens nothing and the game builds and draws the whole menu, at most four times.
//   MenuAfterSplash  the default start played through its splash: from the frame that ends the splash
//             to the first frame of the main menu (the load of the menu, its rasters, its first frame).
//             With the raster cache of an earlier start, and cold on a first start. Budget: 100 ms.
//             Beside it the splash's frames after its first, during which the menu is made ready:
//             the worst within a 60 Hz frame.
// The game gets "--automation" and "step" commands, timed until their answers; the bare programs until
// they say "ready". Windowed runs talk to an X server (the one of $DISPLAY, else an Xvfb started here).
// The data folder is made by a first, untimed start, and so is the raster cache of the warm starts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Process.h"
#include "XServer.h"
#include "tests/support/TempDir.h"

namespace rb::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kAnswerSeconds = 20;

int Runs() { return std::getenv("RAMBASH_BENCH_SMOKE") ? 1 : 9; }

std::map<std::string, std::string> Environment(bool windowed, const std::string& cacheHome) {
  std::map<std::string, std::string> env{{"SDL_AUDIODRIVER", "dummy"}, {"XDG_CACHE_HOME", cacheHome}};
  if (windowed) {
    env["SDL_VIDEODRIVER"] = "";
    env["DISPLAY"] = XServer::Display();
  } else {
    env["SDL_VIDEODRIVER"] = "offscreen";
  }
  return env;
}

std::vector<std::string> GameArgs(bool windowed, const std::string& dataDir, const char* scene) {
  std::vector<std::string> argv{RAMBASH_GAME_EXE, "--automation", "--data-dir", dataDir};
  if (scene) argv.insert(argv.end(), {"--scene", scene});
  if (!windowed) argv.emplace_back("--headless");
  return argv;
}

bool Answered(const std::string& answer) { return answer.find("\"ok\":true") != std::string::npos; }

// Seconds from spawning the game to the answer of its first frame; negative when it never answered.
double GameStart(bool windowed, const std::string& dataDir, const std::string& cacheHome, const char* scene) {
  const auto t0 = Clock::now();
  Child game(GameArgs(windowed, dataDir, scene), Environment(windowed, cacheHome));
  game.Write("{\"cmd\":\"step\",\"frames\":1}\n");
  const std::string answer = game.ReadLine(kAnswerSeconds);
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  game.Write("{\"cmd\":\"quit\"}\n");
  game.Wait();
  return Answered(answer) ? seconds : -1;
}

double BareStart(bool windowed) {
  const auto t0 = Clock::now();
  Child bare({windowed ? RAMBASH_BARE_WINDOW_EXE : RAMBASH_BARE_NO_VIDEO_EXE}, Environment(windowed, ""));
  const std::string line = bare.ReadLine(kAnswerSeconds);
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  bare.Write("\n");
  bare.Wait();
  return line == "ready" ? seconds : -1;
}

// Seconds from the start of the frame that ends the splash to the answer of the menu's first frame; the
// splash's frames after its first (each to its answer, in ms) go to `splashFrames`.
double MenuAfterSplash(bool windowed, const std::string& dataDir, const std::string& cacheHome,
                       std::vector<double>& splashFrames) {
  Child game(GameArgs(windowed, dataDir, nullptr), Environment(windowed, cacheHome));
  auto step = [&](const std::string& what) {
    game.Write("{\"cmd\":\"step\"," + what + "}\n");
    return game.ReadLine(kAnswerSeconds);
  };
  double seconds = -1;
  // The splash asks for the menu four seconds in (240 frames of 1/60 s); its frames are timed one by one.
  bool up = Answered(step("\"frames\":1"));
  for (int frame = 0; up && frame < 300; ++frame) {
    const auto t0 = Clock::now();
    const std::string answer = step("\"frames\":1");
    if (!Answered(answer)) break;
    if (answer.find("\"scene\":\"MainMenu\"") == std::string::npos) {
      splashFrames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      continue;
    }
    if (Answered(step("\"frames\":1"))) seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    break;
  }
  game.Write("{\"cmd\":\"quit\"}\n");
  game.Wait();
  return seconds;
}

bool NeedsX(benchmark::State& state, bool windowed) {
  if (windowed && XServer::Display().empty()) {
    state.SkipWithError("no X display and no Xvfb to start one");
    return false;
  }
  return true;
}

void RunStartUps(benchmark::State& state, bool windowed, const char* scene, double ratio) {
  if (!NeedsX(state, windowed)) return;
  test::TempDir data, cache;
  std::vector<double> game, bare;
  for (auto _ : state) {
    // The first start makes the store and the raster cache.
    if (GameStart(windowed, data.path().string(), cache.path().string(), scene) < 0) {
      state.SkipWithError("the game did not answer its first frame");
      return;
    }
    for (int i = 0; i < Runs(); ++i) {
      // In turns, so that both see the same machine.
      const double g = GameStart(windowed, data.path().string(), cache.path().string(), scene),
                   b = BareStart(windowed);
      if (g < 0 || b < 0) {
        state.SkipWithError(g < 0 ? "the game did not answer its first frame" : "the bare program failed");
        return;
      }
      game.push_back(g * 1e3);
      bare.push_back(b * 1e3);
    }
    state.SetIterationTime(Median(game) / 1e3);
  }
  Figures(state).Row("", "ms").Value(Median(game)).Baseline(Median(bare)).BudgetMax(300).BudgetRatio(ratio);
}

void RunMenuAfterSplash(benchmark::State& state, bool windowed) {
  if (!NeedsX(state, windowed)) return;
  test::TempDir data;
  std::vector<double> warm, cold, worstSplash, medianSplash;
  for (auto _ : state) {
    test::TempDir warmCache;
    for (int i = 0; i < Runs() + 1; ++i) {
      test::TempDir coldCache;  // a first start on this machine
      std::vector<double> coldFrames, warmFrames;
      const double c = MenuAfterSplash(windowed, data.path().string(), coldCache.path().string(), coldFrames);
      const double w = MenuAfterSplash(windowed, data.path().string(), warmCache.path().string(), warmFrames);
      if (c < 0 || w < 0 || coldFrames.empty() || warmFrames.empty()) {
        state.SkipWithError("the splash did not lead to the main menu");
        return;
      }
      if (i == 0) continue;  // that one filled the warm cache
      cold.push_back(c * 1e3);
      warm.push_back(w * 1e3);
      for (const auto* frames : {&coldFrames, &warmFrames}) {
        worstSplash.push_back(*std::max_element(frames->begin(), frames->end()));
        medianSplash.push_back(Median(*frames));
      }
    }
    state.SetIterationTime(Median(warm) / 1e3);
  }
  Figures f(state);
  f.Row("", "ms").Value(Median(warm)).BudgetMax(100);
  f.Row("cold_cache", "ms").Value(Median(cold)).BudgetMax(100);
  // While the menu is made ready behind it, each splash frame stays within a 60 Hz frame (the median
  // run's worst frame, beside the median frame).
  f.Row("splash_frame_worst", "ms")
      .Value(Median(worstSplash))
      .Baseline(Median(medianSplash))
      .BudgetMax(1000.0 / 60);
}

void BM_StartUpSplash_Headless(benchmark::State& state) { RunStartUps(state, false, nullptr, 2); }
void BM_StartUpSplash_Windowed(benchmark::State& state) { RunStartUps(state, true, nullptr, 2); }
void BM_StartUpMainMenu_Headless(benchmark::State& state) { RunStartUps(state, false, "MainMenu", 4); }
void BM_StartUpMainMenu_Windowed(benchmark::State& state) { RunStartUps(state, true, "MainMenu", 2); }
void BM_MenuAfterSplash_Windowed(benchmark::State& state) { RunMenuAfterSplash(state, true); }
BENCHMARK(BM_StartUpSplash_Headless)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpSplash_Windowed)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpMainMenu_Headless)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpMainMenu_Windowed)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuAfterSplash_Windowed)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb::bench

BENCHMARK_MAIN();
