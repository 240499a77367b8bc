// The real game and who may write its save: a second copy on the same data folder never undoes the
// first one's progress, a killed copy's lock never blocks the next start, and a save in a folder that
// cannot be written is shown as it is, with one word that changes will not be kept.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "reliability_app.h"
#include "support/TempDir.h"

namespace rb::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAlreadyRunning = "Rambash is already running with this save";
constexpr const char* kReadOnly = "The save folder is read-only: changes will not be kept.";

class ReliabilitySaveFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    if (AppProcess::BinaryPath().empty()) GTEST_SKIP() << "RAMBASH_BIN is not set";
  }
  fs::path data() const { return dir / "data"; }
  static std::vector<std::string> menu() { return {"--scene", "MainMenu", "--seed", "3"}; }

  // The menu's free-coins offer, watched to its end: 100 coins.
  static void WatchVideo(GameSession& game) {
    ASSERT_TRUE(game.Click("MainMenuPanel/watchVideoBtn"));
    ASSERT_TRUE(game.Click("WatchVideoPanel/watchYesBtn"));
    game.Step(16.0);
    ASSERT_TRUE(game.Click("HouseAd/AdCloseBtn"));
    game.Step(0.2);
  }
  static int Coins(GameSession& game) { return game.Prefs()["Coins"].get<int>(); }

  TempDir dir;
};

// Both copies watched videos; the one that wrote last used to overwrite the other's coins.
TEST_F(ReliabilitySaveFolder, ASecondCopy_SaysSoAndNeverUndoesTheFirstOnesProgress) {
  GameSession first(data(), dir / "first.txt", menu());
  ASSERT_TRUE(first.started());
  first.Step(2.5);
  first.DismissMessage();
  ASSERT_EQ(Coins(first), 200);  // the welcome gift

  GameSession second(data(), dir / "second.txt", menu());
  ASSERT_TRUE(second.started());
  second.Step(2.5);
  EXPECT_EQ(second.LinesWith(kAlreadyRunning, "error"), 1);
  EXPECT_EQ(second.LinesWith(std::string("Notice: ") + kAlreadyRunning), 1);
  EXPECT_EQ(Coins(second), 200) << "the second copy shows the progress as it found it";
  EXPECT_FALSE(second.Active("MsgPanel")) << "and pays no second welcome gift";
  EXPECT_EQ(first.LinesWith(kAlreadyRunning), 0);
  // The menu says it in its notice panel; OK closes it.
  EXPECT_EQ(second.Text("NoticePanel/noticeText"), kAlreadyRunning);
  EXPECT_FALSE(first.Active("NoticePanel"));
  second.DismissMessage();

  WatchVideo(first);
  WatchVideo(first);
  ASSERT_EQ(Coins(first), 400);
  WatchVideo(second);
  EXPECT_EQ(Coins(second), 300);
  EXPECT_EQ(second.Quit(), 0);
  EXPECT_EQ(LookIntoFile(data() / "prefs.sqlite").prefs["Coins"], 400);
  EXPECT_EQ(first.Quit(), 0);

  const FileLook look = LookIntoFile(data() / "prefs.sqlite");
  EXPECT_EQ(look.integrity, "ok");
  EXPECT_EQ(look.prefs.at("Coins"), 400);
  // The second copy wrote nothing in the folder, not even to the log.
  EXPECT_EQ(ReadAll(data() / "rambash.log").find(kAlreadyRunning), std::string::npos);
  EXPECT_FALSE(HasSanitizerReport(dir / "first.txt"));
  EXPECT_FALSE(HasSanitizerReport(dir / "second.txt"));

  // With the first copy gone, the next start owns the folder again.
  GameSession third(data(), dir / "third.txt", menu());
  third.Step(0.5);
  EXPECT_EQ(third.LinesWith(kAlreadyRunning), 0);
  EXPECT_EQ(Coins(third), 400);
  EXPECT_EQ(third.Quit(), 0);
}

TEST_F(ReliabilitySaveFolder, AKilledCopysLock_NeverBlocksTheNextStart) {
  {
    GameSession killed(data(), dir / "killed.txt", menu());
    ASSERT_TRUE(killed.started());
    killed.SetInt("Coins", 42);
    ASSERT_TRUE(killed.app().Signal(SIGKILL));
    EXPECT_EQ(killed.app().Wait(), 128 + SIGKILL);
  }
  ASSERT_TRUE(fs::exists(data() / "rambash.lock"));
  GameSession next(data(), dir / "next.txt", menu());
  next.Step(0.5);
  EXPECT_EQ(next.LinesWith(kAlreadyRunning), 0);
  EXPECT_EQ(next.LinesWith("Notice: "), 0);
  next.SetInt("Coins", 43);
  EXPECT_EQ(next.Quit(), 0);
  EXPECT_EQ(LookIntoFile(data() / "prefs.sqlite").prefs["Coins"], 43);
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& d) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(d)) out[e.path().filename().string()] = ReadAll(e.path());
  return out;
}

struct ReadOnlyCase {
  const char* name;
  bool killed;  // the run that made the save was killed, leaving its journals
};
void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

class ReliabilityReadOnly : public ReliabilitySaveFolder,
                            public ::testing::WithParamInterface<ReadOnlyCase> {};

// A save of 430 coins on a read-only mount used to start a fresh game with the welcome gift again.
TEST_P(ReliabilityReadOnly, TheSaveIsShownAndChangesAreSaidOnceNotToBeKept) {
  {
    GameSession maker(data(), dir / "maker.txt", menu());
    ASSERT_TRUE(maker.started());
    maker.SetInt("FirstTimePlayed", 1);
    maker.SetInt("Coins", 430);
    if (GetParam().killed) {
      ASSERT_TRUE(maker.app().Signal(SIGKILL));
      maker.app().Wait();
      ASSERT_TRUE(fs::exists(data() / "prefs.sqlite-wal"));
    } else {
      EXPECT_EQ(maker.Quit(), 0);
    }
  }
  // Readable by all and writable by none; the game sees the folder read-only even when the tests run
  // as root (see AppProcess::Launch).
  using fs::perms;
  const perms readAll = perms::owner_read | perms::group_read | perms::others_read;
  const perms enterAll = perms::owner_exec | perms::group_exec | perms::others_exec;
  fs::permissions(dir.path(), perms::owner_all | readAll | enterAll);
  for (const auto& e : fs::directory_iterator(data())) fs::permissions(e.path(), readAll);
  fs::permissions(data(), readAll | enterAll);
  const auto before = Snapshot(data());
  {
    GameSession game(data(), dir / "game.txt", menu(), AppProcess::Launch{.readOnlyFolder = data()});
    ASSERT_TRUE(game.started());
    auto step = game.Step(2.5);
    ASSERT_TRUE(step.value("ok", false)) << ReadAll(dir / "game.txt");
    EXPECT_EQ(Coins(game), 430);
    EXPECT_FALSE(game.Active("MsgPanel")) << "no welcome gift on a saved game";
    EXPECT_EQ(game.LinesWith(std::string("Notice: ") + kReadOnly), 1);
    EXPECT_EQ(game.LinesWith("Notice: "), 1);
    EXPECT_TRUE(game.Active("NoticePanel")) << "said in the menu's notice panel";
    EXPECT_EQ(game.Text("NoticePanel/noticeText"), kReadOnly);
    game.DismissMessage();
    WatchVideo(game);
    EXPECT_EQ(Coins(game), 530);
    EXPECT_EQ(game.LinesWith("Notice: "), 1) << "said once";
    EXPECT_EQ(game.Quit(), 0);
  }
  EXPECT_EQ(Snapshot(data()), before);
  EXPECT_FALSE(HasSanitizerReport(dir / "game.txt"));
  fs::permissions(data(), fs::perms::owner_all);
}

INSTANTIATE_TEST_SUITE_P(Game, ReliabilityReadOnly,
                         ::testing::Values(ReadOnlyCase{"CleanExit", false}, ReadOnlyCase{"KilledRun", true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace rb::test
