// The real game started on a bad save: a truncated file, garbage, a file from a newer version of the
// game, a folder, a named pipe or a device in place of the file, a data folder that is a file. Each
// gives one clear message in the log and on screen (a panel of the main menu, once per start), keeps
// the bad file aside untouched, and leaves a game that plays and saves.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "reliability_app.h"
#include "support/TempDir.h"

namespace rb::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kReset =
    "Saved progress could not be read and has been reset. The damaged file was kept aside.";
constexpr const char* kNotSaved = "Progress will not be saved on this device.";

std::vector<fs::path> asideFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string n = e.path().filename().string();
    if (n.rfind("prefs.sqlite.corrupt-", 0) == 0 && n.find("-wal") == std::string::npos &&
        n.find("-shm") == std::string::npos)
      out.push_back(e.path());
  }
  return out;
}

struct BadSave {
  const char* name;
  std::function<void(const fs::path& dataDir)> spoil;  // after a good first run stored Coins = 777
  const char* notice;                                  // the one message for the player
  bool keptAside;                                      // the bad file is moved aside byte for byte
  bool saves;                                          // the game goes on saving to a fresh file
};

void PrintTo(const BadSave& c, std::ostream* os) { *os << c.name; }

class ReliabilityBadSave : public ::testing::TestWithParam<BadSave> {
 protected:
  void SetUp() override {
    if (AppProcess::BinaryPath().empty()) GTEST_SKIP() << "RAMBASH_BIN is not set";
  }
  fs::path data() const { return dir / "data"; }
  fs::path file() const { return data() / "prefs.sqlite"; }
  TempDir dir;
};

TEST_P(ReliabilityBadSave, OneMessageTheFileKeptAsideAndAPlayableGame) {
  const BadSave& c = GetParam();
  {
    // A first run of the real game leaves a real save behind.
    GameSession first(data(), dir / "first.txt", {"--scene", "MainMenu"});
    ASSERT_TRUE(first.started());
    first.SetInt("Coins", 777);
    EXPECT_EQ(first.Quit(), 0);
  }
  ASSERT_EQ(LookIntoFile(file()).prefs["Coins"], 777);
  c.spoil(data());
  const std::string before = fs::is_regular_file(file()) ? ReadAll(file()) : std::string();

  {
    GameSession game(data(), dir / "second.txt", {"--scene", "MainMenu"});
    ASSERT_TRUE(game.started());
    game.Step(2.0);
    // The main menu says it in a panel with OK, in front of the first run's welcome.
    EXPECT_TRUE(game.Active("NoticePanel"));
    EXPECT_EQ(game.Text("NoticePanel/noticeText"), c.notice);
    // One message on screen (the notice the interface shows as a toast) and one error in the log.
    EXPECT_EQ(game.LinesWith(std::string("Notice: ") + c.notice), 1);
    EXPECT_EQ(game.LinesWith("Notice: "), 1);
    // The error line names the file, or the folder when the folder is what cannot be used.
    EXPECT_EQ(game.LinesWith(c.saves ? file().string() : data().string(), "error"), 1);
    // RAMBASH_SHOTS=<folder> keeps a picture of the screen with its toast, to look at.
    const char* shots = std::getenv("RAMBASH_SHOTS");
    const fs::path shot =
        shots && *shots ? fs::path(shots) / (std::string("badsave-") + c.name + ".png") : dir / "toast.png";
    EXPECT_TRUE(game.Ok(nlohmann::json{{"cmd", "screenshot"}, {"path", shot.string()}}.dump()));
    EXPECT_GT(fs::file_size(shot), 0u);

    // Progress starts over; the menu plays: its start button leads to the choice of a mode.
    EXPECT_NE(game.Prefs()["Coins"], 777);
    game.DismissMessage();
    EXPECT_TRUE(game.Click("MainMenuPanel/StartBtn"));
    game.Step(1.0);
    EXPECT_TRUE(game.Active("ModeSelectionPanel"));
    game.SetInt("Coins", 55);
    // Once per start: the menu opened again (as after a battle) does not say it again.
    EXPECT_TRUE(game.Ok(R"({"cmd":"load","scene":"MainMenu"})"));
    game.Step(1.5);
    EXPECT_FALSE(game.Active("NoticePanel"));
    EXPECT_EQ(game.LinesWith("Notice: "), 1);
    EXPECT_EQ(game.Quit(), 0);
  }
  EXPECT_FALSE(HasSanitizerReport(dir / "second.txt"));

  if (c.keptAside) {
    const auto aside = asideFiles(data());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadAll(aside[0]) == before) << "the kept file differs from the bad one";
  }
  if (c.saves) {
    // A third run finds what the second one saved, and has nothing to say about it.
    const FileLook look = LookIntoFile(file());
    EXPECT_EQ(look.integrity, "ok");
    EXPECT_EQ(look.prefs.at("Coins"), 55);
    GameSession third(data(), dir / "third.txt", {"--scene", "MainMenu"});
    third.Step(1.0);
    EXPECT_EQ(third.Prefs()["Coins"], 55);
    EXPECT_EQ(third.LinesWith("Notice: "), 0);
    EXPECT_EQ(third.LinesWith("prefs.sqlite", "error"), 0);
    EXPECT_EQ(third.Quit(), 0);
  }
}

void writeBytes(const fs::path& p, const std::string& bytes) {
  std::error_code ec;
  fs::remove(p, ec);
  std::ofstream(p, std::ios::binary) << bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Game, ReliabilityBadSave,
    ::testing::Values(BadSave{"Truncated",
                              [](const fs::path& d) {
                                fs::resize_file(d / "prefs.sqlite", fs::file_size(d / "prefs.sqlite") / 2);
                              },
                              kReset, true, true},
                      BadSave{"Garbage",
                              [](const fs::path& d) {
                                std::string junk;
                                for (int i = 0; i < 8192; ++i)
                                  junk.push_back(static_cast<char>((i * 131 + 7) & 0xff));
                                writeBytes(d / "prefs.sqlite", junk);
                              },
                              kReset, true, true},
                      BadSave{"FutureSchemaVersion",
                              [](const fs::path& d) {
                                sqlite3* db = nullptr;
                                sqlite3_open(d.string().append("/prefs.sqlite").c_str(), &db);
                                sqlite3_exec(db, "PRAGMA user_version = 42", nullptr, nullptr, nullptr);
                                sqlite3_close(db);
                              },
                              kReset, true, true},
                      BadSave{"FolderInPlaceOfTheFile",
                              [](const fs::path& d) {
                                fs::remove(d / "prefs.sqlite");
                                fs::create_directory(d / "prefs.sqlite");
                              },
                              kReset, false, true},
                      // Opening a pipe waited for ever, deaf to Ctrl-C; a device swallowed every write.
                      BadSave{"NamedPipeInPlaceOfTheFile",
                              [](const fs::path& d) {
                                fs::remove(d / "prefs.sqlite");
                                ASSERT_EQ(mkfifo((d / "prefs.sqlite").c_str(), 0600), 0);
                              },
                              kReset, false, true},
                      BadSave{"LinkToADevice",
                              [](const fs::path& d) {
                                fs::remove(d / "prefs.sqlite");
                                fs::create_symlink("/dev/null", d / "prefs.sqlite");
                              },
                              kReset, false, true},
                      // Nothing can be written: the game plays from memory and says so once.
                      BadSave{"DataFolderIsAFile",
                              [](const fs::path& d) {
                                fs::remove_all(d);
                                writeBytes(d, "not a folder");
                              },
                              kNotSaved, false, false}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace rb::test
