// The real executable under automation: one JSON answer per line, preferences that outlive the process,
// time that moves only on `step`, garbage that gets an error answer, and a clean exit.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <string>

#include "support/AppProcess.h"
#include "support/TempDir.h"

namespace rb::test {
namespace {

using nlohmann::json;

class AppAutomation : public ::testing::Test {
 protected:
  void SetUp() override {
    if (AppProcess::BinaryPath().empty()) GTEST_SKIP() << "RAMBASH_BIN is not set";
  }
  std::vector<std::string> args(std::vector<std::string> extra = {}) const {
    std::vector<std::string> a = {"--headless", "--automation", "--data-dir", dir.path().string()};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  }
  std::string stderrText() const {
    std::ifstream f(dir / "stderr.txt");
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  static json ask(AppProcess& app, std::string_view line) {
    auto j = app.Request(line);
    EXPECT_TRUE(j.has_value()) << "no answer to " << line;
    return j.value_or(json::object());
  }

  TempDir dir;
};

TEST_F(AppAutomation, ASessionFromStartToQuit) {
  AppProcess app(args(), dir / "stderr.txt");
  ASSERT_TRUE(app.started());

  json j = ask(app, R"({"cmd":"scene"})");
  EXPECT_EQ(j["ok"], true);
  EXPECT_EQ(j["scene"], "Splash");
  EXPECT_EQ(j["index"], 0);

  // Time moves only on step.
  j = ask(app, R"({"cmd":"step","frames":0})");
  EXPECT_EQ(j["time"], 0.0);
  j = ask(app, R"({"cmd":"step","seconds":2})");
  EXPECT_EQ(j["ok"], true);
  EXPECT_NEAR(j["time"].get<double>(), 2.0, 1e-6);
  EXPECT_EQ(j["frame"], 120);
  EXPECT_EQ(j["scene"], "Splash");
  j = ask(app, R"({"cmd":"step","frames":0})");
  EXPECT_NEAR(j["time"].get<double>(), 2.0, 1e-6);

  // Garbage and unknown commands get an error answer; the game reads on.
  j = ask(app, "this is not json");
  EXPECT_EQ(j["ok"], false);
  EXPECT_NE(j["error"].get<std::string>().find("not valid JSON"), std::string::npos);
  j = ask(app, R"({"cmd":"teleport"})");
  EXPECT_EQ(j["ok"], false);
  EXPECT_NE(j["error"].get<std::string>().find("unknown command"), std::string::npos);
  j = ask(app, R"({"cmd":"step","seconds":"soon"})");
  EXPECT_EQ(j["ok"], false);
  j = ask(app, "\xff\xfe\x01{}");
  EXPECT_EQ(j["ok"], false);
  EXPECT_TRUE(app.Running());

  // Preferences through the protocol.
  EXPECT_EQ(ask(app, R"({"cmd":"set_pref","key":"Coins","int":350})")["ok"], true);
  EXPECT_EQ(ask(app, R"({"cmd":"set_pref","key":"UserName","string":"Zoë"})")["ok"], true);
  j = ask(app, R"({"cmd":"prefs"})");
  EXPECT_EQ(j["prefs"]["Coins"], 350);
  EXPECT_EQ(j["prefs"]["UserName"], "Zoë");

  // A scene load by name.
  j = ask(app, R"({"cmd":"load","scene":"MainMenu"})");
  EXPECT_EQ(j["scene"], "MainMenu");
  EXPECT_EQ(j["index"], 1);
  EXPECT_EQ(ask(app, R"({"cmd":"find","name":"GameConfiguration"})")["found"], true);

  EXPECT_EQ(ask(app, R"({"cmd":"quit"})")["ok"], true);
  EXPECT_EQ(app.Wait(), 0);
  EXPECT_FALSE(app.ReadLine(std::chrono::milliseconds(500)));  // nothing after the last answer
}

TEST_F(AppAutomation, APreferenceSetThroughTheProtocolIsThereAfterARestart) {
  {
    AppProcess app(args(), dir / "stderr.txt");
    EXPECT_EQ(ask(app, R"({"cmd":"set_pref","key":"SelectedArena_","int":4})")["ok"], true);
    EXPECT_EQ(ask(app, R"({"cmd":"set_pref","key":"Volume","float":0.25})")["ok"], true);
    EXPECT_EQ(ask(app, R"({"cmd":"quit"})")["ok"], true);
    EXPECT_EQ(app.Wait(), 0);
  }
  AppProcess again(args(), dir / "stderr2.txt");
  json p = ask(again, R"({"cmd":"prefs"})")["prefs"];
  EXPECT_EQ(p["SelectedArena_"], 4);
  EXPECT_EQ(p["Volume"], 0.25);
  again.CloseInput();
  EXPECT_EQ(again.Wait(), 0);
}

TEST_F(AppAutomation, TheEndOfInputQuitsCleanly) {
  AppProcess app(args({"--scene", "GamePlay"}), dir / "stderr.txt");
  EXPECT_EQ(ask(app, R"({"cmd":"scene"})")["scene"], "GamePlay");
  app.SendRaw(R"({"cmd":"set_pref","key":"Coins","int":9})");  // last line without its newline
  app.CloseInput();
  auto last = app.ReadLine();
  ASSERT_TRUE(last);
  EXPECT_EQ(json::parse(*last)["ok"], true);
  EXPECT_EQ(app.Wait(), 0);

  AppProcess again(args(), dir / "stderr2.txt");
  EXPECT_EQ(ask(again, R"({"cmd":"prefs"})")["prefs"]["Coins"], 9);
}

// A stop signal used to wait for the input to end: the standard stream retries the interrupted read.
struct StopCase {
  const char* name;
  int signal;
  bool midStep;  // sent while a long step runs rather than while the session waits for a line
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class AppAutomationStop : public AppAutomation, public ::testing::WithParamInterface<StopCase> {};

TEST_P(AppAutomationStop, AStopSignalEndsTheSessionAtOnceAndSavesWhatWasSet) {
  const StopCase& c = GetParam();
  {
    // A returning player: the menu's welcome gift would add its coins during the long step, sooner
    // or later depending on when the signal lands.
    AppProcess first(args(), dir / "stderr0.txt");
    ASSERT_EQ(ask(first, R"({"cmd":"set_pref","key":"FirstTimePlayed","int":1})")["ok"], true);
    ASSERT_EQ(ask(first, R"({"cmd":"quit"})")["ok"], true);
    ASSERT_EQ(first.Wait(), 0);
  }
  AppProcess app(args({"--scene", "MainMenu"}), dir / "stderr.txt");
  ASSERT_EQ(ask(app, R"({"cmd":"set_pref","key":"Coins","int":77})")["ok"], true);
  if (c.midStep) {
    ASSERT_TRUE(app.Send(R"({"cmd":"step","seconds":3000})"));
  }
  // The input stays open: only the signal can end the run.
  ASSERT_TRUE(app.Signal(c.signal));
  EXPECT_EQ(app.Wait(std::chrono::seconds(5)), 0) << "the session did not end on the signal";
  EXPECT_NE(stderrText().find("Stopped by signal " + std::to_string(c.signal)), std::string::npos)
      << stderrText();

  AppProcess again(args(), dir / "stderr2.txt");
  EXPECT_EQ(ask(again, R"({"cmd":"prefs"})")["prefs"]["Coins"], 77);
}

INSTANTIATE_TEST_SUITE_P(Signals, AppAutomationStop,
                         ::testing::Values(StopCase{"TerminateWhileWaiting", SIGTERM, false},
                                           StopCase{"InterruptWhileWaiting", SIGINT, false},
                                           StopCase{"TerminateDuringAStep", SIGTERM, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AppAutomation, LogLinesGoToStderrAndTheLogCommandNeverToStdout) {
  AppProcess app(args({"--seed", "99"}), dir / "stderr.txt");
  json j = ask(app, R"({"cmd":"log"})");
  ASSERT_EQ(j["ok"], true);
  bool sawSeed = false;
  for (auto& l : j["lines"])
    sawSeed |= l["text"].get<std::string>().find("random seed 99") != std::string::npos;
  EXPECT_TRUE(sawSeed) << j.dump();
  // Every stdout line so far was an answer; the log line is on stderr.
  ask(app, R"({"cmd":"quit"})");
  EXPECT_EQ(app.Wait(), 0);
  EXPECT_NE(stderrText().find("random seed 99"), std::string::npos);
}

TEST_F(AppAutomation, InputAudioAndPicturesThroughTheProtocol) {
  AppProcess app(args(), dir / "stderr.txt");
  json j = ask(app, R"({"cmd":"axis","h":1,"v":-1})");
  EXPECT_EQ(j["ok"], true);
  EXPECT_EQ(ask(app, R"({"cmd":"key","key":"Escape"})")["ok"], true);
  EXPECT_EQ(ask(app, R"({"cmd":"key","key":"NoSuchKey"})")["ok"], false);
  j = ask(app, R"({"cmd":"sounds"})");
  EXPECT_EQ(j["ok"], true);
  EXPECT_EQ(j["muted"], true);  // headless runs never open a real device
  EXPECT_TRUE(j["sounds"].is_array());
  const auto shot = dir / "frame.png";
  j = ask(app, json{{"cmd", "screenshot"}, {"path", shot.string()}}.dump());
  EXPECT_EQ(j["ok"], true) << j.dump();
  EXPECT_TRUE(std::filesystem::exists(shot));
  j = ask(app, json{{"cmd", "screenshot"}, {"path", (dir / "no-folder" / "x.png").string()}}.dump());
  EXPECT_EQ(j["ok"], false);
  EXPECT_EQ(ask(app, R"({"cmd":"quit"})")["ok"], true);
  EXPECT_EQ(app.Wait(), 0);
}

// A muted headless run opens no audio device at all, not even the dummy driver; without --mute the
// dummy driver mixes, so the protocol's `sounds` can be checked against a real mixer.
TEST_F(AppAutomation, AHeadlessRunOpensAnAudioDeviceOnlyWhenItIsNotMuted) {
  struct Case {
    std::vector<std::string> extra;
    const char* driver;
  } cases[] = {{{"--mute"}, ""}, {{}, "dummy"}};
  for (const Case& c : cases) {
    AppProcess app(args(c.extra), dir / "stderr.txt");
    ASSERT_TRUE(app.started());
    ask(app, R"({"cmd":"step","frames":2})");
    json j = ask(app, R"({"cmd":"sounds"})");
    EXPECT_EQ(j["ok"], true);
    EXPECT_EQ(j["muted"], true);
    EXPECT_EQ(j["driver"], c.driver) << (c.extra.empty() ? "unmuted" : "muted");
    EXPECT_TRUE(j["sounds"].is_array());
    ask(app, R"({"cmd":"quit"})");
    EXPECT_EQ(app.Wait(), 0);
  }
}

TEST_F(AppAutomation, SecondsEndTheSessionWhenReached) {
  AppProcess app(args({"--seconds", "1"}), dir / "stderr.txt");
  json j = ask(app, R"({"cmd":"step","seconds":5})");
  EXPECT_EQ(j["ok"], true);
  EXPECT_EQ(j["quit"], true);
  EXPECT_EQ(j["frame"], 60);
  EXPECT_EQ(app.Wait(), 0);
}

}  // namespace
}  // namespace rb::test
