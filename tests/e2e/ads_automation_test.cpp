// Ads and push messages in the real executable under automation: a rewarded video from the menu that
// holds game time until its close button is pressed, the close refused while an interstitial is young,
// and a test push message logged with its sender.
#include <gtest/gtest.h>

#include <string>

#include "support/AppProcess.h"
#include "support/TempDir.h"

namespace rb::test {
namespace {

using nlohmann::json;

// Each test starts its own process and drives it with JSON commands, one answer per command. Game
// time is advanced with step, so the waits below are in game seconds.
class AdsAutomation : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running.
    if (AppProcess::BinaryPath().empty()) GTEST_SKIP() << "RAMBASH_BIN is not set";
  }
  // The fixed seed keeps runs alike, and the fresh data directory makes each one a first run.
  // Extra options go at the end.
  std::vector<std::string> args(std::vector<std::string> extra = {}) const {
    std::vector<std::string> a = {"--headless", "--automation", "--data-dir", dir.path().string(), "--seed",
                                  "3",          "--scene",      "MainMenu"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  }
  static json ask(AppProcess& app, const json& command) {
    auto j = app.Request(command.dump());
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void. A
    // missing answer fails the test and yields an empty object.
    EXPECT_TRUE(j.has_value()) << "no answer to " << command.dump();
    return j.value_or(json::object());
  }
  static json step(AppProcess& app, double seconds) {
    return ask(app, {{"cmd", "step"}, {"seconds", seconds}});
  }
  static json click(AppProcess& app, const std::string& name) {
    return ask(app, {{"cmd", "click"}, {"name", name}});
  }
  static std::vector<std::string> logTexts(AppProcess& app) {
    std::vector<std::string> out;
    const json answer = ask(app, {{"cmd", "log"}});  // kept: the loop must not walk a temporary
    for (const auto& l : answer["lines"]) out.push_back(l["text"]);
    return out;
  }
  static bool contains(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }

  TempDir dir;
};

TEST_F(AdsAutomation, RewardedVideoFromTheMenu_GameTimeHoldsUntilTheCloseAndTheCoinsArrive) {
  AppProcess app(args(), dir / "stderr.txt");
  ASSERT_TRUE(app.started());
  step(app, 2.5);
  click(app, "msgOkBtn");  // the first-run message
  // Read before the video, so the reward is checked as a difference and not against a fixed
  // balance.
  const int coins = ask(app, {{"cmd", "prefs"}})["prefs"]["Coins"].get<int>();
  ASSERT_EQ(click(app, "watchVideoBtn")["ok"], true);
  ASSERT_EQ(click(app, "watchYesBtn")["ok"], true);
  // The short step lets the video come up; t0 is the game time at which the clock should now be
  // held.
  const double t0 = step(app, 0.1)["time"];
  json j = step(app, 5);
  // Five seconds pass on the unscaled clock while game time must not move at all.
  EXPECT_DOUBLE_EQ(j["time"].get<double>(), t0);
  EXPECT_GT(j["unscaledTime"].get<double>(), t0 + 5);
  EXPECT_EQ(ask(app, {{"cmd", "find"}, {"name", "HouseRewardedVideo"}})["active"], true);
  // Brings the wait before the close to 16.1 seconds: 0.1 + 5 + 11.
  step(app, 11);
  ASSERT_EQ(click(app, "HouseAd/AdCloseBtn")["ok"], true);
  step(app, 0.1);
  EXPECT_EQ(ask(app, {{"cmd", "prefs"}})["prefs"]["Coins"].get<int>(), coins + 100);
  // One second after the close, game time must have moved on by more than half a second, which
  // shows the hold was lifted.
  EXPECT_GT(step(app, 1)["time"].get<double>(), t0 + 0.5);
  ask(app, {{"cmd", "quit"}});
  EXPECT_EQ(app.Wait(), 0);
}

TEST_F(AdsAutomation, TestPanelInterstitial_CannotBeClosedForThreeSeconds) {
  AppProcess app(args({"--ads-test"}), dir / "stderr.txt");
  ASSERT_TRUE(app.started());
  step(app, 2.5);
  click(app, "msgOkBtn");
  ASSERT_EQ(click(app, "settingsBtn")["ok"], true);
  ASSERT_EQ(click(app, "AdsTestBtn")["ok"], true);
  step(app, 0.1);
  ASSERT_EQ(click(app, "VendorInterstitialBtn")["ok"], true);
  // The ad is about 1 second old at the first try, so the close must be refused.
  step(app, 1);
  json refused = click(app, "HouseAd/AdCloseBtn");
  EXPECT_EQ(refused["ok"], false);
  // 1 + 2.1 makes 3.1 seconds, just past the limit, so the same click must now succeed.
  step(app, 2.1);
  EXPECT_EQ(click(app, "HouseAd/AdCloseBtn")["ok"], true);
  step(app, 0.1);
  EXPECT_EQ(ask(app, {{"cmd", "find"}, {"name", "HouseAd"}})["active"], false);
  ask(app, {{"cmd", "quit"}});
  EXPECT_EQ(app.Wait(), 0);
}

TEST_F(AdsAutomation, PushCommand_TheMessageIsLoggedWithItsSenderAndTheTokenNever) {
  AppProcess app(args(), dir / "stderr.txt");
  ASSERT_TRUE(app.started());
  step(app, 0.5);
  json answer = ask(app, {{"cmd", "push"}, {"sender", "news@rambash"}, {"text", "A new arena is open"}});
  EXPECT_EQ(answer["ok"], true) << answer.dump();
  // The message is posted to the main loop, so the loop has to run before the log can show it.
  step(app, 0.1);
  const auto lines = logTexts(app);
  EXPECT_TRUE(contains(lines, "Received a new message from: news@rambash"));
  // contains compares whole lines, so a line with the token appended would not satisfy this.
  EXPECT_TRUE(contains(lines, "Received Registration Token"));
  ask(app, {{"cmd", "quit"}});
  EXPECT_EQ(app.Wait(), 0);
}

}  // namespace
}  // namespace rb::test
