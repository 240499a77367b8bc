// Autoplay soak: the real game plays battle after battle by itself (--autoplay) across the four
// modes, with seeds drawn from a fixed generator. No crash, every battle ends (the menu comes back
// within a bound of game time), and the resident memory of a long run stays flat.
//
// RAMBASH_SOAK_BATTLES sets the number of battles (8 by default, two per mode; the `soak` label runs
// 1,000), played in runs of at most 50 battles, each run with its own seed. A second test plays one
// long run and follows its heap (RAMBASH_SOAK_LONG_BATTLES; the `soak` label runs 3,000).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "reliability_app.h"
#include "support/TempDir.h"

namespace rb::test {
namespace {

namespace fs = std::filesystem;

int battlesWanted() {
  const char* env = std::getenv("RAMBASH_SOAK_BATTLES");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 8;
}

// Resident memory of a process in KiB, from /proc.
long residentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

constexpr const char* kMenuPass = "Autoplay: menu, mode ";
constexpr double kMaxBattleSeconds = 15 * 60;  // of game time, menus included
constexpr int kBattlesPerRun = 50;

TEST(ReliabilitySoak, AutoplayBattlesAllEndWithoutCrashOrGrowth) {
  if (AppProcess::BinaryPath().empty()) GTEST_SKIP() << "RAMBASH_BIN is not set";
  // The sanitizer's quarantine of freed memory would look like growth; a small one keeps RSS honest.
  std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
  setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "quarantine_size_mb=8").c_str(), 1);

  const int wanted = battlesWanted();
  std::mt19937 seeds(424242);
  int played = 0, runs = 0;
  double gameSeconds = 0;
  long worstGrowthKiB = 0;
  std::set<std::string> modes;
  while (played < wanted) {
    const int thisRun = std::min(kBattlesPerRun, wanted - played);
    const unsigned seed = seeds();
    SCOPED_TRACE("run " + std::to_string(runs) + ", seed " + std::to_string(seed));
    TempDir dir;
    GameSession game(dir / "data", dir / "stderr.txt", {"--autoplay", "--seed", std::to_string(seed)});
    ASSERT_TRUE(game.started());
    int passes = 0;  // menu passes: each one after the first ends a battle
    size_t seen = 0;
    double sinceMenu = 0;
    long warmKiB = -1, lastKiB = -1;
    while (passes <= thisRun) {
      const auto j = game.Step(10.0);
      ASSERT_TRUE(j.value("ok", false)) << "the game stopped answering: " << ReadAll(dir / "stderr.txt");
      gameSeconds += 10;
      sinceMenu += 10;
      const auto& log = game.Log();
      for (; seen < log.size(); ++seen) {
        const std::string& text = log[seen].second;
        if (text.rfind(kMenuPass, 0) != 0) continue;
        ++passes;
        sinceMenu = 0;
        if (auto open = text.find('('); open != std::string::npos) modes.insert(text.substr(open));
        if (passes == std::min(5, thisRun)) warmKiB = residentKiB(game.app().pid());
      }
      ASSERT_LT(sinceMenu, kMaxBattleSeconds) << "a battle did not end (battle " << played + passes << ")";
    }
    lastKiB = residentKiB(game.app().pid());
    if (warmKiB > 0 && thisRun >= 20) {
      // Flat after warm-up: caches fill in the first battles, later ones must not keep growing.
      worstGrowthKiB = std::max(worstGrowthKiB, lastKiB - warmKiB);
      EXPECT_LT(lastKiB - warmKiB, std::max(32L * 1024, warmKiB / 10))
          << "resident memory grew from " << warmKiB << " KiB to " << lastKiB << " KiB";
    }
    EXPECT_EQ(game.Quit(), 0);
    EXPECT_FALSE(HasSanitizerReport(dir / "stderr.txt")) << ReadAll(dir / "stderr.txt");
    played += thisRun;
    ++runs;
  }
  EXPECT_EQ(modes.size(), std::min<size_t>(4, static_cast<size_t>(wanted))) << "every mode was played";
  setenv("ASAN_OPTIONS", asan.c_str(), 1);
  std::cout << "[ figures  ] battles soaked: " << played << " in " << runs
            << " runs, game hours: " << gameSeconds / 3600 << ", modes: " << modes.size()
            << ", worst RSS growth after warm-up: " << worstGrowthKiB << " KiB\n";
}

int longBattlesWanted() {
  const char* env = std::getenv("RAMBASH_SOAK_LONG_BATTLES");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 20;
}

// The least-squares slope of y over x.
double slope(const std::vector<std::pair<double, double>>& points) {
  double mx = 0, my = 0;
  for (const auto& [x, y] : points) mx += x, my += y;
  mx /= static_cast<double>(points.size());
  my /= static_cast<double>(points.size());
  double sxy = 0, sxx = 0;
  for (const auto& [x, y] : points) sxy += (x - mx) * (y - my), sxx += (x - mx) * (x - mx);
  return sxx > 0 ? sxy / sxx : 0;
}

// One process plays battle after battle, as an attract mode does for days: the heap it holds (the
// allocator's own count, which caches and the sanitizer's quarantine do not blur) must not grow with
// the battles. Sampled at each return to the menu; the growth is the slope of a line through the
// samples after a warm-up, so a leak of 1 KB a battle shows within a few hundred battles and stands
// out clearly over the soak label's 3,000. RAMBASH_SOAK_LONG_BATTLES sets the number (20 by default).
TEST(ReliabilitySoak, OneLongRunKeepsItsHeapFlatBattleAfterBattle) {
  if (AppProcess::BinaryPath().empty()) GTEST_SKIP() << "RAMBASH_BIN is not set";
  const int wanted = longBattlesWanted();
  constexpr int kWarmUp = 10;  // caches and the stand-ins' bounded records fill in the first battles
  TempDir dir;
  GameSession game(dir / "data", dir / "stderr.txt", {"--autoplay", "--seed", "424242"});
  ASSERT_TRUE(game.started());
  std::vector<std::pair<double, double>> samples;  // battle, heap bytes
  int passes = 0;
  size_t seen = 0;
  double sinceMenu = 0;
  while (passes <= wanted) {
    const auto j = game.Step(10.0);
    ASSERT_TRUE(j.value("ok", false)) << "the game stopped answering: " << ReadAll(dir / "stderr.txt");
    sinceMenu += 10;
    const auto& log = game.Log();
    for (; seen < log.size(); ++seen) {
      if (log[seen].second.rfind(kMenuPass, 0) != 0) continue;
      ++passes;
      sinceMenu = 0;
      if (passes <= kWarmUp) continue;
      const auto memory = game.Ask(R"({"cmd":"memory"})");
      ASSERT_TRUE(memory.contains("heapBytes")) << memory.dump();
      samples.emplace_back(passes, memory["heapBytes"].get<double>());
    }
    ASSERT_LT(sinceMenu, kMaxBattleSeconds) << "a battle did not end (battle " << passes << ")";
  }
  EXPECT_EQ(game.Quit(), 0);
  EXPECT_FALSE(HasSanitizerReport(dir / "stderr.txt")) << ReadAll(dir / "stderr.txt");
  ASSERT_GE(samples.size(), 10u);
  const double growth = slope(samples);
  // The samples wander by a few kilobytes from battle to battle: a short run can only bound the
  // growth loosely, a long one to a small fraction of a kilobyte.
  const double measured = samples.back().first - samples.front().first;
  const double allowed = std::max(256.0, 60000.0 / measured);
  EXPECT_LT(growth, allowed) << "the heap grew by " << growth << " bytes a battle over " << measured
                             << " battles, from " << samples.front().second << " to "
                             << samples.back().second;
  std::cout << "[ figures  ] battles in one run: " << passes - 1 << ", heap growth after warm-up: " << growth
            << " bytes a battle (allowed " << allowed << "), heap at the end: " << samples.back().second
            << " bytes\n";
}

}  // namespace
}  // namespace rb::test
