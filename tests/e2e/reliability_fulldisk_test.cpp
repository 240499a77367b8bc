// The real game when its save cannot grow: a file size limit put on the running game (prlimit, which
// needs no small file system of its own) makes the store's writes fail the way a full disk does.
// The player is told once, the game goes on with the values in memory, what was saved before stays
// in the file, and the first write that succeeds again stores every current value.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "reliability_app.h"
#include "support/TempDir.h"

namespace rb::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWriteFailed =
    "Progress could not be saved. The game goes on and saves again as soon as it can.";

bool limitFileSize(pid_t pid, rlim_t bytes) {
  struct rlimit lim {};
  if (prlimit(pid, RLIMIT_FSIZE, nullptr, &lim) != 0) return false;
  lim.rlim_cur = bytes;
  return prlimit(pid, RLIMIT_FSIZE, &lim, nullptr) == 0;
}

TEST(ReliabilityFullDisk, FailedWritesAreToldOnceKeepTheSavedFileAndCatchUpLater) {
  if (AppProcess::BinaryPath().empty()) GTEST_SKIP() << "RAMBASH_BIN is not set";
  TempDir dir;
  const fs::path data = dir / "data", file = data / "prefs.sqlite", wal = data / "prefs.sqlite-wal";
  GameSession game(data, dir / "stderr.txt", {"--scene", "MainMenu"});
  ASSERT_TRUE(game.started());
  game.Step(2.0);
  game.SetInt("Coins", 1000);
  game.SetInt("Car1", 1);
  ASSERT_TRUE(fs::exists(wal));

  // The journal cannot grow past its present size: the next commit fails as on a full disk.
  ASSERT_TRUE(limitFileSize(game.app().pid(), fs::file_size(wal))) << "prlimit failed";
  EXPECT_TRUE(game.SetInt("Coins", 2000));  // answered: the game goes on
  game.Step(0.5);
  EXPECT_TRUE(game.SetInt("Coins", 3000));
  EXPECT_TRUE(game.SetInt("Gems", 5));
  game.DismissMessage();
  EXPECT_TRUE(game.Click("MainMenuPanel/StartBtn"));
  game.Step(1.0);
  EXPECT_TRUE(game.Active("ModeSelectionPanel"));
  EXPECT_EQ(game.Prefs()["Coins"], 3000);
  EXPECT_EQ(game.LinesWith(std::string("Notice: ") + kWriteFailed), 1);
  EXPECT_EQ(game.LinesWith("Cannot save preferences", "error"), 1);

  // Nothing saved before is lost: the file still holds the last values that were stored.
  FileLook look = LookIntoFile(file);
  EXPECT_EQ(look.integrity, "ok");
  EXPECT_EQ(look.prefs["Coins"], 1000);
  EXPECT_EQ(look.prefs["Car1"], 1);
  EXPECT_EQ(look.prefs.count("Gems"), 0u);

  // Room again: the next write that succeeds stores every current value with it.
  ASSERT_TRUE(limitFileSize(game.app().pid(), RLIM_INFINITY));
  EXPECT_TRUE(game.SetInt("Ledger", 1));
  EXPECT_EQ(game.LinesWith("Preferences are saved again"), 1);
  look = LookIntoFile(file);
  EXPECT_EQ(look.integrity, "ok");
  EXPECT_EQ(look.prefs["Coins"], 3000);
  EXPECT_EQ(look.prefs["Gems"], 5);
  EXPECT_EQ(look.prefs["Ledger"], 1);
  EXPECT_EQ(game.LinesWith("Notice: "), 1);
  EXPECT_EQ(game.Quit(), 0);
  EXPECT_FALSE(HasSanitizerReport(dir / "stderr.txt"));

  GameSession next(data, dir / "next.txt", {"--scene", "MainMenu"});
  next.Step(0.5);
  EXPECT_EQ(next.Prefs()["Coins"], 3000);
  EXPECT_EQ(next.LinesWith("Notice: "), 0);
  EXPECT_EQ(next.Quit(), 0);
}

}  // namespace
}  // namespace rb::test
