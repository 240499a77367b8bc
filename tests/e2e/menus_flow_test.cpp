// The menus in the real executable: the autoplay driver from a fresh data folder through the menus
// into a battle of each mode and back, the `sounds` answer, links that only log in headless runs, and
// an exit through the dialog that leaves a store the next run reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "support/AppProcess.h"
#include "support/TempDir.h"

namespace rb::test {
namespace {

using nlohmann::json;

// Drives the real executable through its menus over the automation protocol and checks what it
// reports back. Each test starts a process with args(), sends JSON commands through ask() or its
// wrappers step() and click(), and expects exit code 0 at the end. Most tests bring the game to
// the main menu with toMenu() first, while the autoplay test only steps time and watches the scene
// change. Processes started within one test share that test's data folder, so a later one reads
// what an earlier one stored.
class MenusFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (AppProcess::BinaryPath().empty()) GTEST_SKIP() << "RAMBASH_BIN is not set";
  }
  std::vector<std::string> args(std::vector<std::string> extra = {}) const {
    std::vector<std::string> a = {"--headless",        "--automation", "--data-dir",
                                  dir.path().string(), "--seed",       "7"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  }
  // A missing answer fails the test but still yields an empty object, so callers can look up "ok"
  // and get null instead of reading an empty optional.
  static json ask(AppProcess& app, const json& command) {
    auto j = app.Request(command.dump());
    EXPECT_TRUE(j.has_value()) << "no answer to " << command.dump();
    return j.value_or(json::object());
  }
  static json step(AppProcess& app, double seconds) {
    return ask(app, {{"cmd", "step"}, {"seconds", seconds}});
  }
  static bool click(AppProcess& app, const std::string& name) {
    json j = ask(app, {{"cmd", "click"}, {"name", name}});
    EXPECT_EQ(j["ok"], true) << name << ": " << j.dump();
    return j["ok"] == true;
  }
  // The menu after the splash, with the first-run message closed.
  static void toMenu(AppProcess& app) {
    // The ASSERT below leaves only this helper, so the calling test carries on after a failure
    // here.
    json j = step(app, 5.5);
    ASSERT_EQ(j["scene"], "MainMenu");
    click(app, "msgOkBtn");
  }

  // As a fixture member it is new for each test and outlives the processes declared in the test
  // body.
  TempDir dir;
};

TEST_F(MenusFlow, Autoplay_FromAFreshFolderIntoABattleOfEachModeAndBack) {
  AppProcess app(args({"--autoplay"}), dir / "stderr.txt");
  ASSERT_TRUE(app.started());
  std::vector<int> modes;
  int returns = 0;
  std::string scene = "Splash";
  // The bound of 4000 steps of 0.5 s allows 2000 game seconds, so a pilot that gets stuck fails
  // the counts below instead of looping for ever.
  for (int i = 0; i < 4000 && returns < 4; ++i) {
    json j = step(app, 0.5);
    ASSERT_EQ(j["ok"], true);
    const std::string now = j["scene"];
    // Only a change of scene counts, so a battle lasting many steps adds its mode once, read at
    // the first step that shows it.
    if (now != scene) {
      if (now == "GamePlay")
        modes.push_back(ask(app, {{"cmd", "prefs"}})["prefs"].value("SelectedMode_", -1));
      if (now == "MainMenu" && scene == "GamePlay") ++returns;
      scene = now;
    }
  }
  EXPECT_EQ(modes, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(returns, 4);
  json prefs = ask(app, {{"cmd", "prefs"}})["prefs"];
  EXPECT_EQ(prefs.value("FirstTimePlayed", 0), 1);
  EXPECT_EQ(prefs.value("UserProfileSet", 0), 1) << "the profile prompt came once";
  EXPECT_EQ(prefs.value("UserName", std::string()), "You");
  json log = ask(app, {{"cmd", "log"}});
  // The battle scene read the mode each time it started.
  std::vector<std::string> battles;
  for (const auto& line : log["lines"]) {
    EXPECT_NE(line["level"], "error") << line["text"];
    const std::string t = line["text"];
    // The prefix is 22 characters long, so "Selected Mode index : 2" leaves "2".
    if (t.rfind("Selected Mode index : ", 0) == 0) battles.push_back(t.substr(22));
  }
  // The battle's pilot replays a battle with its next or restart button before it goes home.
  battles.erase(std::unique(battles.begin(), battles.end()), battles.end());
  // Only neighbouring repeats were merged: 0, 0, 1, 2, 3 passes, but 0, 1, 0, 2, 3 would fail.
  EXPECT_EQ(battles, (std::vector<std::string>{"0", "1", "2", "3"}));
  ask(app, {{"cmd", "quit"}});
  EXPECT_EQ(app.Wait(), 0);
}

TEST_F(MenusFlow, SoundsNamesEachChannelWithItsClip) {
  AppProcess app(args(), dir / "stderr.txt");
  ASSERT_TRUE(app.started());
  toMenu(app);
  step(app, 0.5);
  // The click is what puts a clip on the effects channel; the channels are asked for with no step
  // in between, so it is still playing.
  click(app, "LevelsBtn");
  json j = ask(app, {{"cmd", "sounds"}});
  ASSERT_EQ(j["ok"], true) << j.dump();
  std::map<std::string, json> channels;
  for (const auto& s : j["sounds"]) channels[s["object"]] = s;
  for (const char* c : {"BGAudioSource", "SoundAudioSource", "CroudAudioSource", "BuzzerAudioSource"})
    EXPECT_TRUE(channels.count(std::string("MySoundManager/") + c)) << c << " in " << j.dump();
  const json& effects = channels["MySoundManager/SoundAudioSource"];
  EXPECT_EQ(effects["clip"], "assets/sounds/button_click.wav");
  EXPECT_EQ(effects["playing"], true);
  EXPECT_EQ(effects["bus"], "interface");
  EXPECT_EQ(effects["pitch"], 1.0);
  const json& music = channels["MySoundManager/BGAudioSource"];
  EXPECT_EQ(music["clip"], "assets/sounds/menu_loop.wav") << "the menus' own quiet loop";
  EXPECT_EQ(music["playing"], true);
  EXPECT_EQ(music["bus"], "music");
  ask(app, {{"cmd", "quit"}});
  EXPECT_EQ(app.Wait(), 0);
}

TEST_F(MenusFlow, HeadlessLinksAreLoggedNotOpened) {
  AppProcess app(args(), dir / "stderr.txt");
  ASSERT_TRUE(app.started());
  toMenu(app);
  // Each log request hands out the lines since the last one, so this discards the startup lines.
  ask(app, {{"cmd", "log"}});
  click(app, "rateUsBtn");
  click(app, "moreGamesBtn");
  click(app, "privacyBtn");
  std::vector<std::string> opened;
  const json log = ask(app, {{"cmd", "log"}});
  for (const auto& line : log["lines"]) {
    const std::string t = line["text"];
    if (t.rfind("Opening URL: ", 0) == 0) opened.push_back(t.substr(13));
  }
  EXPECT_EQ(opened,
            (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.ironbumper.rambash",
                                      "https://play.google.com/store/apps/developer?id=Iron+Bumper+Games",
                                      "https://ironbumper.example.com/privacy-policy/"}));
  ask(app, {{"cmd", "quit"}});
  EXPECT_EQ(app.Wait(), 0);
}

TEST_F(MenusFlow, QuittingThroughTheExitDialogKeepsTheStore) {
  {
    // The inner scope ends this process before the second opens the same folder.
    AppProcess app(args(), dir / "stderr.txt");
    ASSERT_TRUE(app.started());
    toMenu(app);
    click(app, "exitBtn");
    click(app, "exitYesBtn");
    // No quit command is sent, so the exit has to come from the dialog; this step must still be
    // answered.
    step(app, 0.1);
    EXPECT_EQ(app.Wait(), 0);
  }
  AppProcess again(args(), dir / "stderr2.txt");
  ASSERT_TRUE(again.started());
  // Asked before any step, so the coins come from the store and not from a second welcome gift.
  json prefs = ask(again, {{"cmd", "prefs"}})["prefs"];
  EXPECT_EQ(prefs.value("Coins", 0), 200);
  EXPECT_EQ(prefs.value("FirstTimePlayed", 0), 1);
  ask(again, {{"cmd", "quit"}});
  EXPECT_EQ(again.Wait(), 0);
}

}  // namespace
}  // namespace rb::test
