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
//           made by the worker). Beside the worst fight frame, what it was made of (its main thread's CPU
//           time, the longest wait for a core of any of the process's threads) and how many fight frames
//           over three times the median the machine's other processes do not explain (none allowed): on
//           a shared machine the GL driver's threads, which showing a frame waits for, are preempted.
//           The frames over three times the median are listed on the error output with what they did;
//           RAMBASH_SOAK_FRAME_LOG=<file> writes every frame's as CSV. A CPU profile of the same play:
//           tools/profile_windowed.sh.
// Under RAMBASH_BENCH_SMOKE (the test command's smoke) each runs ten seconds.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "GameRun.h"
#include "Process.h"
#include "XServer.h"
#include "engine/render/ProcessMemory.h"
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

// What the main thread did in one frame of the windowed run, to tell a slow frame's cause: the game's
// own work (CPU time), other processes of the machine holding the core it waited for (run-queue wait,
// from the kernel's schedstat), or the thread asleep on something (the X server, the GL driver's
// threads, a lock); and what the engine did in it that may take long (uploads, trims, physics steps).
struct FrameRecord {
  double atS = 0;  // since the run's start
  double wallMs = 0, cpuMs = 0, waitMs = 0;
  double updateMs = 0, drawMs = 0, endMs = 0;  // input to late update, drawing and showing, end of frame
  double lateWakeMs = 0;                       // how late the sleep before it ended
  double serverCpuMs = 0;                      // the X server's CPU time meanwhile
  // The process's other threads (the GL driver's, the raster worker): CPU time, and their wait for a
  // core, summed and of the one that waited longest (a frame shown waits for the driver's slowest).
  double otherCpuMs = 0, otherWaitMs = 0, otherWaitMaxMs = 0;
  int fixedSteps = 0, involuntarySwitches = 0;
  long long uploads = 0, uploadedBytes = 0, trims = 0, workerRasters = 0;
  bool fight = false, load = false;
};

// A thread's time given by the kernel (/proc/.../schedstat): run time and time spent waiting for a
// core, in ms; -1 when it cannot be read.
struct ThreadTimes {
  double runMs = -1, waitMs = -1;
  static ThreadTimes Read(const char* path) {
    ThreadTimes t;
    if (FILE* f = std::fopen(path, "r")) {
      unsigned long long run = 0, wait = 0;
      if (std::fscanf(f, "%llu %llu", &run, &wait) == 2) t.runMs = run / 1e6, t.waitMs = wait / 1e6;
      std::fclose(f);
    }
    return t;
  }
};

double ProcessCpuMs(int pid) {
  if (pid <= 0) return 0;
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

int InvoluntarySwitches() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return static_cast<int>(u.ru_nivcsw);
}

// The times of the process's threads and of the X server at one moment; a frame's are the difference
// of the readings after it and after the one before (the pause between them included, so a late
// wake-up's wait for a core counts in the frame it delays). Read between frames, outside their time.
struct Snapshot {
  double mainCpuMs = 0, processCpuMs = 0, serverCpuMs = 0;
  ThreadTimes main;
  int involuntarySwitches = 0;
  std::map<int, ThreadTimes> others;

  static Snapshot Take(int serverPid) {
    Snapshot s;
    s.mainCpuMs = ThreadCpuMs();
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    s.processCpuMs = static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
    s.serverCpuMs = ProcessCpuMs(serverPid);
    s.main = ThreadTimes::Read("/proc/thread-self/schedstat");
    s.involuntarySwitches = InvoluntarySwitches();
    const int self = static_cast<int>(gettid());
    if (DIR* dir = opendir("/proc/self/task")) {
      while (dirent* e = readdir(dir)) {
        const int tid = std::atoi(e->d_name);
        if (tid <= 0 || tid == self) continue;
        const std::string path = std::string("/proc/self/task/") + e->d_name + "/schedstat";
        s.others[tid] = ThreadTimes::Read(path.c_str());
      }
      closedir(dir);
    }
    return s;
  }

  void Since(const Snapshot& before, FrameRecord& r) const {
    r.cpuMs = mainCpuMs - before.mainCpuMs;
    r.waitMs = main.waitMs - before.main.waitMs;
    r.serverCpuMs = serverCpuMs - before.serverCpuMs;
    r.involuntarySwitches = involuntarySwitches - before.involuntarySwitches;
    r.otherCpuMs = processCpuMs - before.processCpuMs - r.cpuMs;
    for (const auto& [tid, t] : others) {
      auto it = before.others.find(tid);
      const double wait = t.waitMs - (it == before.others.end() ? 0 : it->second.waitMs);
      r.otherWaitMs += wait;
      r.otherWaitMaxMs = std::max(r.otherWaitMaxMs, wait);
    }
  }
};

// The last system of the engine: marks the ends of a frame's phases.
class FrameProbe final : public EngineSystem {
 public:
  void OnFixedStep(float) override { ++steps; }
  void OnLateUpdate() override { updated = Clock::now(); }
  void OnRender() override { drawn = Clock::now(); }
  int steps = 0;
  Clock::time_point updated, drawn;
};

// What made a frame slow: the game's own work (its main thread's CPU time over the median frame's),
// its main thread waiting for a core, or its other threads (the GL driver's, which showing the frame
// waits for) waiting for one; the largest of the three when it covers a third of the time over the
// median frame, else none of them (the thread asleep on something: counted as the game's).
enum class SlowBy { Work, MainWaitingForACore, OthersWaitingForACore, Unexplained };

SlowBy SlowFrameCause(const FrameRecord& r, double medianMs, double medianCpuMs) {
  const double over = r.wallMs - medianMs;
  const double ownCpu = r.cpuMs - medianCpuMs;
  const double largest = std::max({ownCpu, r.waitMs, r.otherWaitMaxMs});
  if (largest < over / 3) return SlowBy::Unexplained;
  if (largest == ownCpu) return SlowBy::Work;
  return largest == r.waitMs ? SlowBy::MainWaitingForACore : SlowBy::OthersWaitingForACore;
}

double MedianCpuMs(const std::vector<FrameRecord>& records) {
  std::vector<double> cpu;
  for (const FrameRecord& r : records)
    if (!r.load) cpu.push_back(r.cpuMs);
  return Median(cpu);
}

// The frames over three times the median, how many each cause explains, and the slowest with what
// they did, on the error output.
void LogSlowFrames(const std::vector<FrameRecord>& records, double medianMs) {
  const double medianCpuMs = MedianCpuMs(records);
  std::vector<const FrameRecord*> slow;
  int by[4] = {};
  for (const FrameRecord& r : records)
    if (!r.load && r.wallMs > 3 * medianMs) {
      slow.push_back(&r);
      ++by[static_cast<int>(SlowFrameCause(r, medianMs, medianCpuMs))];
    }
  std::fprintf(
      stderr,
      "Windowed soak: %zu of %zu frames over 3x the median %.1f ms (main thread's CPU median %.2f ms): "
      "%d by the game's CPU time, %d by its main thread waiting for a core, %d by its other threads "
      "waiting for one, %d by none of these\n",
      slow.size(), records.size(), medianMs, medianCpuMs, by[0], by[1], by[2], by[3]);
  std::sort(slow.begin(), slow.end(), [](auto* a, auto* b) { return a->wallMs > b->wallMs; });
  if (slow.size() > 25) slow.resize(25);
  std::fprintf(stderr, "%8s %7s %7s %7s %7s %7s %7s %7s %7s %7s %7s %6s %5s %4s %7s %5s %4s %5s %s\n", "at_s",
               "wall", "cpu", "wait", "o_cpu", "o_wait", "o_wmax", "update", "draw", "end", "xcpu", "late",
               "steps", "ivcs", "upl_kb", "upl", "trim", "wrk", "fight");
  for (const FrameRecord* r : slow)
    std::fprintf(
        stderr,
        "%8.1f %7.1f %7.1f %7.1f %7.1f %7.1f %7.1f %7.1f %7.1f %7.1f %7.1f %6.1f %5d %4d %7lld %5lld %4lld "
        "%5lld %s\n",
        r->atS, r->wallMs, r->cpuMs, r->waitMs, r->otherCpuMs, r->otherWaitMs, r->otherWaitMaxMs, r->updateMs,
        r->drawMs, r->endMs, r->serverCpuMs, r->lateWakeMs, r->fixedSteps, r->involuntarySwitches,
        r->uploadedBytes / 1024, r->uploads, r->trims, r->workerRasters, r->fight ? "yes" : "no");
}

// Every frame as a line of CSV, for RAMBASH_SOAK_FRAME_LOG=<file>.
void WriteFrameLog(const std::vector<FrameRecord>& records, const char* path) {
  std::ofstream out(path);
  out << "at_s,wall_ms,cpu_ms,wait_ms,other_cpu_ms,other_wait_ms,other_wait_max_ms,update_ms,draw_ms,end_ms,"
         "server_cpu_ms,late_wake_ms,fixed_steps,"
         "involuntary_switches,uploads,uploaded_bytes,trims,worker_rasters,fight,load\n";
  for (const FrameRecord& r : records)
    out << r.atS << ',' << r.wallMs << ',' << r.cpuMs << ',' << r.waitMs << ',' << r.otherCpuMs << ','
        << r.otherWaitMs << ',' << r.otherWaitMaxMs << ',' << r.updateMs << ',' << r.drawMs << ',' << r.endMs
        << ',' << r.serverCpuMs << ',' << r.lateWakeMs << ',' << r.fixedSteps << ',' << r.involuntarySwitches
        << ',' << r.uploads << ',' << r.uploadedBytes << ',' << r.trims << ',' << r.workerRasters << ','
        << r.fight << ',' << r.load << '\n';
}

void BM_WindowedAutoplay(benchmark::State& state) {
  if (!XServer::UseForThisProcess()) {
    state.SkipWithError("no X display and no Xvfb to start one");
    return;
  }
  const double seconds = GameMinutes(10) * 60;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
  const int serverPid = XServer::ServerPid();
  for (auto _ : state) {
    ResetPeakResident();
    test::TempDir cache;
    GameRun run(GameRunOptions::Windowed().Autoplay().Cache((cache / "rasters").string()));
    FrameProbe& probe = run.engine->AddSystem(std::make_unique<FrameProbe>());
    SceneManager::LoadSceneNow("Splash");
    std::vector<double> frames, fight, work;
    std::vector<FrameRecord> records;
    records.reserve(static_cast<size_t>(seconds * 61));
    std::map<std::string, std::vector<double>> loads;
    // Resident size twice a second, for its level in the first and the last tenth of the run.
    std::vector<double> rssFirst, rssLast;
    double nextRssSample = 0;
    long long loadsSeen = run.render->scenesLoaded();
    const TextureCache::Stats& rasters = run.render->painter()->textures().stats();
    const auto start = Clock::now();
    auto frameStart = start;
    auto last = start;
    double lateWakeMs = 0;
    Snapshot before = Snapshot::Take(serverPid);
    for (;;) {
      const double elapsed = std::chrono::duration<double>(frameStart - start).count();
      if (elapsed >= seconds) break;
      const double dt = std::min(std::chrono::duration<double>(frameStart - last).count(), 0.1);
      last = frameStart;
      FrameRecord rec;
      rec.atS = elapsed;
      rec.lateWakeMs = lateWakeMs;
      const TextureCache::Stats rasters0 = rasters;
      const long long trims0 = FreedMemoryReturns();
      probe.steps = 0;
      run.engine->Frame(dt > 0 ? dt : 1.0 / 60);
      const auto done = Clock::now();
      Snapshot now = Snapshot::Take(serverPid);
      now.Since(before, rec);
      before = std::move(now);
      rec.fixedSteps = probe.steps;
      auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::max(0.0, std::chrono::duration<double, std::milli>(b - a).count());
      };
      rec.updateMs = ms(frameStart, probe.updated);
      rec.drawMs = ms(probe.updated, probe.drawn);
      rec.endMs = ms(probe.drawn, done);
      rec.uploads = rasters.uploads - rasters0.uploads;
      rec.uploadedBytes = rasters.uploadedBytes - rasters0.uploadedBytes;
      rec.workerRasters = rasters.byWorker - rasters0.byWorker;
      rec.trims = FreedMemoryReturns() - trims0;
      work.push_back(ms(frameStart, done));
      // The display's pace: the next frame starts at the next vertical blank, or at once when late.
      // A frame lasts until the next starts; the bookkeeping above is neither's.
      auto next = frameStart + period;
      if (next > done) {
        rec.wallMs = ms(frameStart, next);
        std::this_thread::sleep_until(next);
        lateWakeMs = ms(next, Clock::now());
      } else {
        rec.wallMs = ms(frameStart, done);
        next = Clock::now();
        lateWakeMs = 0;
      }
      if (run.render->scenesLoaded() != loadsSeen) {
        loadsSeen = run.render->scenesLoaded();
        loads[SceneManager::GetActiveScene().name()].push_back(rec.wallMs);
        rec.load = true;
      } else {
        frames.push_back(rec.wallMs);
        if (game::GameController* gc = game::GameController::instance.get(); gc && gc->IsFightRunning()) {
          fight.push_back(rec.wallMs);
          rec.fight = true;
        }
      }
      records.push_back(rec);
      if (elapsed >= nextRssSample) {
        nextRssSample = elapsed + 0.5;
        if (elapsed < seconds / 10) rssFirst.push_back(ResidentMegabytes());
        if (elapsed >= seconds * 0.9) rssLast.push_back(ResidentMegabytes());
      }
      frameStart = next;
    }
    LogSlowFrames(records, Median(frames));
    if (const char* path = std::getenv("RAMBASH_SOAK_FRAME_LOG")) WriteFrameLog(records, path);
    // A menu holds less than a battle: one reading at each end would compare scenes, not minutes.
    const double rssMinuteOne = Median(rssFirst), rssMinuteTen = Median(rssLast);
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
    // What the slowest fight frame was made of, and the fight frames over the budget that the machine's
    // other processes do not explain: frames whose threads waited that long for a core were preempted,
    // the others are the game's own (its work, or its thread asleep on something).
    const FrameRecord* worst = nullptr;
    int slowFights = 0, slowFightsOwn = 0;
    const double medianMs = Median(frames), medianCpuMs = MedianCpuMs(records);
    for (const FrameRecord& r : records) {
      if (!r.fight) continue;
      if (!worst || r.wallMs > worst->wallMs) worst = &r;
      if (r.wallMs <= 3 * medianMs) continue;
      ++slowFights;
      const SlowBy cause = SlowFrameCause(r, medianMs, medianCpuMs);
      slowFightsOwn += cause == SlowBy::Work || cause == SlowBy::Unexplained;
    }
    if (worst) {
      f.Row("fight_frame_worst_cpu", "ms").Value(worst->cpuMs).Baseline(medianCpuMs);
      f.Row("fight_frame_worst_core_wait", "ms").Value(std::max(worst->waitMs, worst->otherWaitMaxMs));
    }
    f.Row("fight_frames_over_3x", "").Value(slowFights);
    f.Row("fight_frames_over_3x_own", "").Value(slowFightsOwn).BudgetMax(0);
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
