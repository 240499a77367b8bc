// A whole tournament won end to end in the real executable: the Gold Cup's three stages played by the
// headless autoplay driver with a fixed seed, through the bracket screen's start and continue buttons,
// to the prize and the next cup in the store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/AppProcess.h"
#include "support/TempDir.h"

namespace rb::test {
namespace {

using nlohmann::json;

class TournamentAutoplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (AppProcess::BinaryPath().empty()) GTEST_SKIP() << "RAMBASH_BIN is not set";
  }
  static json ask(AppProcess& app, const json& command) {
    auto j = app.Request(command.dump());
    EXPECT_TRUE(j.has_value()) << "no answer to " << command.dump();
    return j.value_or(json::object());
  }
  TempDir dir;
};

TEST_F(TournamentAutoplay, TheDriverWinsTheGoldCupStageByStage) {
  constexpr int kCup = 2;  // three stages: "Match", "Semi Final", "Final"
  {
    // What the menus leave in the store on the way to the cup's battle.
    AppProcess setup({"--headless", "--automation", "--data-dir", dir.path().string()}, dir / "setup.txt");
    ASSERT_TRUE(setup.started());
    for (const json& c : {json{{"cmd", "set_pref"}, {"key", "SelectedMode_"}, {"int", 2}},
                          json{{"cmd", "set_pref"}, {"key", "SelectedTournament_"}, {"int", kCup}},
                          json{{"cmd", "set_pref"}, {"key", "UserName"}, {"string", "Viper"}},
                          json{{"cmd", "set_pref"}, {"key", "FirstTimePlayed"}, {"int", 1}}})
      EXPECT_EQ(ask(setup, c)["ok"], true);
    ask(setup, {{"cmd", "quit"}});
    ASSERT_EQ(setup.Wait(), 0);
  }

  // A seed whose run wins every stage at the first attempt in the g++ and the sanitizer builds (the
  // two compilers' builds play different battles from the same seed; cars that turn through their
  // angular velocity play other battles again).
  AppProcess app({"--headless", "--automation", "--autoplay", "--scene", "GamePlay", "--seed", "16",
                  "--data-dir", dir.path().string()},
                 dir / "stderr.txt");
  ASSERT_TRUE(app.started());
  std::vector<std::string> lines;
  json prefs;
  bool won = false;
  for (int i = 0; i < 80 && !won; ++i) {
    ASSERT_EQ(ask(app, {{"cmd", "step"}, {"seconds", 5}})["scene"], "GamePlay");
    const json log = ask(app, {{"cmd", "log"}});
    for (const auto& line : log["lines"]) {
      EXPECT_NE(line["level"], "error") << line["text"];
      lines.push_back(line["text"]);
    }
    prefs = ask(app, {{"cmd", "prefs"}})["prefs"];
    won = prefs.value("SelectedTournament_", 0) == kCup + 1;
  }
  auto count = [&](const std::string& text) {
    int n = 0;
    for (const auto& l : lines) n += l == text;
    return n;
  };
  auto has = [&](const std::string& text) { return count(text) > 0; };
  std::string story;
  for (const auto& l : lines)
    if (l.rfind("Autoplay", 0) == 0 || l == "Match Completed" || l.rfind("Entered in match", 0) == 0)
      story += l + "\n";
  ASSERT_TRUE(won) << "the cup was not won; what happened:\n" << story;

  EXPECT_TRUE(has("Counter : 8"));
  EXPECT_EQ(count("Match Completed"), 3) << story;
  EXPECT_TRUE(has("Entered in match checking : 4")) << "stage one had four matches";
  EXPECT_TRUE(has("Entered in match checking : 2")) << "stage two had two";
  EXPECT_EQ(count("Autoplay pressed TournamentUiController/startBtn"), 3) << "start, then continue twice";
  EXPECT_FALSE(has("Autoplay pressed UiController/GORestartBtn")) << "never lost a stage:\n" << story;
  EXPECT_GE(prefs.value("Coins", 0), 3000) << "the Gold Cup's prize";
  ask(app, {{"cmd", "quit"}});
  EXPECT_EQ(app.Wait(), 0);
}

}  // namespace
}  // namespace rb::test
