// Autoplay soak: the real game plays battle after battle by itself (--autoplay) across the four
// modes, with seeds drawn from a fixed generator. No crash, every battle ends (the menu comes back
// within a bound of game time), and the resident memory of a long run stays flat.
//
// RAMBASH_SOAK_BATTLES sets the number of battles (8 by default, two per mode; the `soak` label runs
// 1,000), played in runs of at most 50 battles, each run with its own seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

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

}  // namespace
}  // namespace rb::test
