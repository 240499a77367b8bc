// Start-up as a player feels it: from the process's start to the first frame of the main menu, ready
// for input, against a bare SDL program that opens a window and presents one frame. Both are timed
// as whole processes in turns: the game gets "--automation --scene MainMenu" and one "step" of one
// frame, timed until its answer; the bare program until it says "ready". Headless, the game opens no
// window at all and the bare program uses the offscreen driver; windowed, both talk to an X server
// (the one of $DISPLAY, else an Xvfb started here). The data folder is made by a first, untimed start.
// Budget: under 300 ms and at most 3 times the bare program.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "Process.h"
#include "tests/support/TempDir.h"

namespace rb::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kAnswerSeconds = 20;

// An X server for the windowed runs, started once when there is no display.
class XServer {
 public:
  static const std::string& Display() {
    static XServer server;
    return server.display_;
  }
  ~XServer() {
    if (xvfb_) {
      xvfb_->Terminate();
      xvfb_->Wait();
    }
  }

 private:
  XServer() {
    if (const char* d = std::getenv("DISPLAY"); d && *d) {
      display_ = d;
      return;
    }
    const char* exe = "/usr/bin/Xvfb";
    if (::access(exe, X_OK) != 0) return;
    // -displayfd: the server picks a free display and writes its number on our pipe when ready.
    xvfb_ = std::make_unique<Child>(
        std::vector<std::string>{exe, "-displayfd", "1", "-screen", "0", "1280x720x24", "-nolisten", "tcp"},
        std::map<std::string, std::string>{});
    const std::string n = xvfb_->ReadLine(10);
    if (!n.empty()) display_ = ":" + n;
  }
  std::unique_ptr<Child> xvfb_;
  std::string display_;
};

std::map<std::string, std::string> Environment(bool windowed) {
  if (windowed)
    return {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", XServer::Display()}, {"SDL_AUDIODRIVER", "dummy"}};
  return {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};
}

// Seconds from spawning the game to the answer of its first frame; negative when it never answered.
double GameStart(bool windowed, const std::string& dataDir) {
  std::vector<std::string> argv{RAMBASH_GAME_EXE, "--automation", "--scene",
                                "MainMenu",       "--data-dir",   dataDir};
  if (!windowed) argv.emplace_back("--headless");
  const auto t0 = Clock::now();
  Child game(argv, Environment(windowed));
  game.Write("{\"cmd\":\"step\",\"frames\":1}\n");
  const std::string answer = game.ReadLine(kAnswerSeconds);
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  game.Write("{\"cmd\":\"quit\"}\n");
  game.Wait();
  return answer.find("\"ok\":true") != std::string::npos ? seconds : -1;
}

double BareStart(bool windowed) {
  const auto t0 = Clock::now();
  Child bare({RAMBASH_BARE_EXE}, Environment(windowed));
  const std::string line = bare.ReadLine(kAnswerSeconds);
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  bare.Write("\n");
  bare.Wait();
  return line == "ready" ? seconds : -1;
}

void RunStartUps(benchmark::State& state, bool windowed) {
  if (windowed && XServer::Display().empty()) {
    state.SkipWithError("no X display and no Xvfb to start one");
    return;
  }
  const int runs = std::getenv("RAMBASH_BENCH_SMOKE") ? 1 : 9;
  test::TempDir data;
  std::vector<double> game, bare;
  for (auto _ : state) {
    if (GameStart(windowed, data.path().string()) < 0) {  // the first start makes the store
      state.SkipWithError("the game did not answer its first frame");
      return;
    }
    for (int i = 0; i < runs; ++i) {
      // In turns, so that both see the same machine.
      const double g = GameStart(windowed, data.path().string()), b = BareStart(windowed);
      if (g < 0 || b < 0) {
        state.SkipWithError(g < 0 ? "the game did not answer its first frame" : "the bare program failed");
        return;
      }
      game.push_back(g * 1e3);
      bare.push_back(b * 1e3);
    }
    state.SetIterationTime(Median(game) / 1e3);
  }
  Figures(state).Row("", "ms").Value(Median(game)).Baseline(Median(bare)).BudgetMax(300).BudgetRatio(3);
}

void BM_StartUpHeadless(benchmark::State& state) { RunStartUps(state, false); }
void BM_StartUpWindowed(benchmark::State& state) { RunStartUps(state, true); }
BENCHMARK(BM_StartUpHeadless)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpWindowed)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb::bench

BENCHMARK_MAIN();
