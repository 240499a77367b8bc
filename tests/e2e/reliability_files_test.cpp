// The real game and the files it keeps in its data folder: what a first run creates is for the user
// alone, and a named pipe where the game expects one of its own files neither hangs it nor costs the
// player the save.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "reliability_app.h"
#include "support/TempDir.h"

namespace rb::test {
namespace {

namespace fs = std::filesystem;

class ReliabilityFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (AppProcess::BinaryPath().empty()) GTEST_SKIP() << "RAMBASH_BIN is not set";
  }
  TempDir dir;
};

fs::perms modeOf(const fs::path& p) { return fs::status(p).permissions() & fs::perms::mask; }

TEST_F(ReliabilityFiles, AFirstRun_CreatesTheFolderSaveAndLogForTheUserAlone) {
  const mode_t old = umask(022);  // the usual desktop umask, which leaves files readable by all
  const fs::path data = dir / "home" / "rambash";
  {
    GameSession game(data, dir / "stderr.txt", {"--scene", "MainMenu"});
    ASSERT_TRUE(game.started());
    game.SetInt("Coins", 430);
    game.Step(0.5);
    // While it runs, the save's journals exist too.
    for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm", "rambash.log"}) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(fs::exists(data / name));
      EXPECT_EQ(modeOf(data / name), fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_EQ(game.Quit(), 0);
  }
  umask(old);
  for (const auto& folder : {dir / "home", data}) {
    SCOPED_TRACE(folder.string());
    EXPECT_EQ(modeOf(folder), fs::perms::owner_all);
  }
  EXPECT_EQ(modeOf(data / "prefs.sqlite"), fs::perms::owner_read | fs::perms::owner_write);
}

// A pipe in place of one of the game's files: before, the start waited on it for ever.
struct PipeCase {
  const char* name;
  const char* file;       // made a named pipe after a first run saved Coins = 777
  const char* errorLine;  // the one error naming it
};
void PrintTo(const PipeCase& c, std::ostream* os) { *os << c.name; }

class ReliabilityPipe : public ReliabilityFiles, public ::testing::WithParamInterface<PipeCase> {};

TEST_P(ReliabilityPipe, TheGameStartsKeepsTheSaveAndSaysSoOnce) {
  const PipeCase& c = GetParam();
  const fs::path data = dir / "data";
  {
    GameSession first(data, dir / "first.txt", {"--scene", "MainMenu"});
    ASSERT_TRUE(first.started());
    first.SetInt("Coins", 777);
    first.SetInt("FirstTimePlayed", 1);
    EXPECT_EQ(first.Quit(), 0);
  }
  std::error_code ec;
  fs::remove(data / c.file, ec);
  ASSERT_EQ(mkfifo((data / c.file).c_str(), 0600), 0);

  GameSession game(data, dir / "second.txt", {"--scene", "MainMenu"});
  ASSERT_TRUE(game.started());
  auto step = game.Step(1.0);
  ASSERT_TRUE(step.value("ok", false)) << "the game did not start: " << ReadAll(dir / "second.txt");
  EXPECT_EQ(game.Prefs()["Coins"], 777);
  EXPECT_EQ(game.LinesWith(c.errorLine, "error"), 1);
  game.SetInt("Coins", 778);
  EXPECT_EQ(game.Quit(), 0);
  EXPECT_EQ(LookIntoFile(data / "prefs.sqlite").prefs["Coins"], 778);
  EXPECT_FALSE(HasSanitizerReport(dir / "second.txt"));
}

INSTANTIATE_TEST_SUITE_P(Game, ReliabilityPipe,
                         ::testing::Values(PipeCase{"Journal", "prefs.sqlite-wal",
                                                    "prefs.sqlite-wal was a named pipe"},
                                           PipeCase{"Log", "rambash.log", "rambash.log: it is a named pipe"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace rb::test
