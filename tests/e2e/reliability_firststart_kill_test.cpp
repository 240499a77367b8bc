// The real game's seeded first start (splash, then the main menu and its welcome gift), killed right
// after each of its commits in turn (RAMBASH_KILL_AFTER_COMMIT), until a run passes its last commit
// alive. After every kill the save is sound and holds the first-run flag only together with the gift:
// stored in two commits, a kill between them kept the flag and lost the 200 coins for good.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "reliability_app.h"
#include "support/TempDir.h"

namespace rb::test {
namespace {

namespace fs = std::filesystem;

constexpr int kGift = 200;
constexpr int kMostCommits = 50;  // far more than a first start makes; a bound for a broken hook

TEST(ReliabilityFirstStart, KilledAfterEachCommit_TheFlagNeverStandsWithoutTheGift) {
  if (AppProcess::BinaryPath().empty()) GTEST_SKIP() << "RAMBASH_BIN is not set";
  TempDir dir;
  int kills = 0;
  bool finished = false;
  for (int n = 1; n <= kMostCommits && !finished; ++n) {
    SCOPED_TRACE("killed after commit " + std::to_string(n));
    const fs::path data = dir / ("data-" + std::to_string(n));
    setenv("RAMBASH_KILL_AFTER_COMMIT", std::to_string(n).c_str(), 1);
    // Long enough for the splash, the menu and its gift one second after the menu wakes.
    const RunResult r = RunApp({"--headless", "--seed", "7", "--seconds", "15", "--data-dir", data.string()},
                               std::chrono::seconds(60));
    unsetenv("RAMBASH_KILL_AFTER_COMMIT");
    ASSERT_TRUE(r.exitCode == 0 || r.exitCode == 128 + SIGKILL) << r.exitCode << "\n" << r.err;
    finished = r.exitCode == 0;
    if (!finished) ++kills;

    const FileLook look = LookIntoFile(data / "prefs.sqlite");
    ASSERT_TRUE(look.opened);
    EXPECT_EQ(look.integrity, "ok");
    const bool flag = look.prefs.count("FirstTimePlayed") && look.prefs.at("FirstTimePlayed") == 1;
    const int coins = look.prefs.count("Coins") ? look.prefs.at("Coins").get<int>() : 0;
    EXPECT_EQ(flag, coins == kGift) << "FirstTimePlayed " << flag << " with " << coins << " coins";
    // The next start pays the gift when, and only when, the save does not have it yet.
    if (!finished && !flag) {
      GameSession next(data, dir / "next.txt", {"--scene", "MainMenu"});
      next.Step(2.0);
      EXPECT_EQ(next.Prefs()["Coins"], kGift);
      EXPECT_EQ(next.Quit(), 0);
    }
  }
  EXPECT_TRUE(finished) << "a first start made more than " << kMostCommits << " commits";
  EXPECT_GE(kills, 1) << "the first start committed nothing";
  std::cout << "[ figures  ] first start killed after each of its " << kills << " commits\n";
}

}  // namespace
}  // namespace rb::test
