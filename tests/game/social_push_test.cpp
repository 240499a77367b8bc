// Push start-up in the real menu scene: the order of the service calls, the topic passed through, the
// dependency check's continuation on a worker thread, messages logged with their sender, and a token
// that never reaches a log.
#include <gtest/gtest.h>

#include <thread>

#include "game/social/FireBaseInit.h"
#include "game/social/SocialConfig.h"
#include "sdk/push/PushService.h"
#include "support/GameFixture.h"

namespace rb::game::test {
namespace {

using namespace sdk::push;

// Loads the real menu scene with a chosen dependency status, then reads what the push start-up
// left behind: the service's call list, its handler counts and subscriptions, and the log history.
// The status has to be in the shared push settings before the scene's first frames run, since the
// dependency check reads it there. The startup tests load, step frames so that the scene's
// components run, wait for the worker and then compare. The message tests deliver a message and
// step one more frame before they expect its log line.
class PushTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    PushSettings::Current().dependencyStatus = DependencyStatus::Available;
    SetInt(GC::FirstTimePlayedKey, 1);
  }
  void TearDown() override {
    // The settings are one shared object, so a status set by a parameterised case would otherwise
    // carry over into the next test.
    PushSettings::Current().dependencyStatus = DependencyStatus::Available;
    GameFixture::TearDown();
  }
  static PushService& Push() { return PushService::Get(); }
  // Only whole lines count: a line with the token appended to "Received Registration Token" would
  // not be matched.
  static int LogCount(const std::string& text) {
    int n = 0;
    for (const auto& l : Log::History()) n += l.text == text;
    return n;
  }
  // The menu's first frame and the dependency check's continuation, done.
  void StartMenu() {
    LoadScene("MainMenu");
    // The frames come before the wait because the start-up calls are made in them; right after the
    // load there might be no check to wait for.
    Frames(2);
    Push().WaitForWorker();
  }
};

TEST_F(PushTest, Startup_HandlersThenTopicThenTheDependencyCheck) {
  // The counter is static and may already hold requests from earlier tests, so only the difference
  // is checked.
  const int defaults = PushApp::defaultInstanceRequests();
  StartMenu();
  const std::string topic = SocialConfig::Get().pushTopic;
  EXPECT_EQ(Push().calls(), (std::vector<std::string>{"token.add", "message.add", "subscribe " + topic,
                                                      "dependencies.check"}));
  EXPECT_EQ(PushApp::defaultInstanceRequests(), defaults + 1);
  EXPECT_EQ(LogCount("Received Registration Token"), 1);
  EXPECT_FALSE(Log::Contains("Could not resolve all Firebase dependencies"));
}

TEST_F(PushTest, EmptyTopic_PassedToTheServiceUnchanged) {
  LoadScene("MainMenu");
  // The topic is changed between the load and the first frame, because that frame subscribes with
  // it.
  ComponentOf<FireBaseInit>("FireBaseInit")->TopicName = "";
  Frames(1);
  ASSERT_EQ(Push().subscriptions().size(), 1u);
  EXPECT_EQ(Push().subscriptions()[0], "");
  EXPECT_EQ(Push().calls()[2], "subscribe ");
}

struct StatusCase {
  DependencyStatus status;
  const char* line;
};
class PushStatus : public PushTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(PushStatus, UnavailableStatus_LoggedAsAnErrorWithItsName) {
  // Replaces the Available that SetUp stored, before StartMenu loads the scene.
  PushSettings::Current().dependencyStatus = GetParam().status;
  const int defaults = PushApp::defaultInstanceRequests();
  StartMenu();
  bool found = false;
  // Level and text must match on the same line; the right words at another level do not count.
  for (const auto& l : Log::History()) found |= l.level == LogLevel::Error && l.text == GetParam().line;
  EXPECT_TRUE(found) << GetParam().line;
  EXPECT_EQ(PushApp::defaultInstanceRequests(), defaults);
  // What was set up before the check stays.
  EXPECT_EQ(Push().messageHandlerCount(), 1u);
  EXPECT_EQ(Push().subscriptions().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Social, PushStatus,
    ::testing::Values(StatusCase{DependencyStatus::UnavailableMissing,
                                 "Could not resolve all Firebase dependencies: UnavailableMissing"},
                      StatusCase{DependencyStatus::UnavailableUpdateRequired,
                                 "Could not resolve all Firebase dependencies: UnavailableUpdateRequired"},
                      StatusCase{DependencyStatus::UnavailableOther,
                                 "Could not resolve all Firebase dependencies: UnavailableOther"}));

TEST_F(PushTest, DependencyCheck_ContinuesOnAWorkerThread) {
  LoadScene("MainMenu");
  std::thread::id ran;
  PushApp::CheckAndFixDependencies().ContinueWith(
      [&](DependencyStatus) { ran = std::this_thread::get_id(); });
  // Without this wait, ran could be read while the worker still writes it, and the lambda's
  // reference could outlive the test.
  Push().WaitForWorker();
  // A default id belongs to no thread, so this proves that the continuation ran; the next check
  // alone would also pass if it never had.
  EXPECT_NE(ran, std::thread::id());
  EXPECT_NE(ran, std::this_thread::get_id());
}

TEST_F(PushTest, Message_LoggedWithItsSenderOnTheMainLoop) {
  StartMenu();
  Push().DeliverTestMessage("news@rambash", "New arena!");
  // Delivery itself logs nothing yet; the line comes with the next frame.
  EXPECT_FALSE(Log::Contains("Received a new message from: "));
  Frames(1);
  EXPECT_EQ(LogCount("Received a new message from: news@rambash"), 1);
}

TEST_F(PushTest, SceneReloaded_AMessageIsLoggedOnce) {
  StartMenu();
  // Three scene loads in all: a handler left behind by an earlier one would raise the counts above
  // 1 and log the message more than once.
  LoadScene("MainMenu");
  Frames(2);
  LoadScene("GamePlay");
  Frames(2);
  EXPECT_EQ(Push().messageHandlerCount(), 1u);
  EXPECT_EQ(Push().tokenHandlerCount(), 1u);
  Push().DeliverTestMessage("server", "hello");
  Frames(1);
  EXPECT_EQ(LogCount("Received a new message from: server"), 1);
}

TEST_F(PushTest, Token_NeverInAnyLogLine) {
  StartMenu();
  LoadScene("GamePlay");
  Frames(2);
  Push().DeliverTestMessage("x", "y");
  Frames(1);
  const std::string token = Push().token();
  // Checked first because an empty token would be found in every line, and a short one would make
  // the prefix search meaningless.
  ASSERT_GE(token.size(), 100u);
  EXPECT_GE(LogCount("Received Registration Token"), 2);
  for (const auto& l : Log::History()) {
    EXPECT_EQ(l.text.find(token), std::string::npos) << l.text;
    EXPECT_EQ(l.text.find(token.substr(0, 22)), std::string::npos) << l.text;
  }
  for (const auto& c : Push().calls()) EXPECT_EQ(c.find(token.substr(0, 22)), std::string::npos);
}

TEST(PushStatusNames, AreTheServicesOwn) {
  // The statuses the file may name are the service's own.
  DependencyStatus s{};
  EXPECT_TRUE(ParseDependencyStatus("UnavailableMissing", s));
  EXPECT_EQ(s, DependencyStatus::UnavailableMissing);
  EXPECT_FALSE(ParseDependencyStatus("Ready", s));
  EXPECT_STREQ(ToString(DependencyStatus::Available), "Available");
}

}  // namespace
}  // namespace rb::game::test
