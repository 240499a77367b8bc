// Sharing from the main menu's share button: one intent per request, the logged picture path, the exact
// shared text and the bridge calls in their order; on this machine the text lands on the clipboard
// with a toast.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "game/menus/GameSettings.h"
#include "game/social/ShareGame.h"
#include "sdk/android/AndroidBridge.h"
#include "support/GameFixture.h"

namespace rb::game::test {
namespace {

namespace an = sdk::android;

// Presses the menu's share button and follows the request through the recorded bridge calls, the
// started intents, the log and the notices. A press marks the component as processing and leaves
// the intent to the end of the frame, so the tests step at least one frame before they look for
// it. The bridge's records and its send-target switch are static, so they are reset before each
// menu load. The file names and the bridge's errors are tested directly, without a scene.
class ShareTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    an::Bridge::ClearCalls();
    an::Bridge::ClearStartedIntents();
    an::Bridge::SetSendTargetAvailable(true);
    SetInt(GC::FirstTimePlayedKey, 1);
    LoadScene("MainMenu");
    Frames(1);
  }
  // Relies on the menu loaded in SetUp: the instance is dereferenced without a check.
  static ShareGame& Share() { return *ShareGame::instance; }
  // Whole lines are compared, which keeps "Coroutine" and "Coroutine start" apart in the counts
  // below.
  static int LogCount(const std::string& text) {
    int n = 0;
    for (const auto& l : Log::History()) n += l.text == text;
    return n;
  }
};

TEST_F(ShareTest, TwoPressesInOneFrame_StartOneIntent) {
  Click("shareGameBtn");
  Click("shareGameBtn");
  // The flag goes up during the press, before any frame runs, so a second press in the same frame
  // can already see it.
  EXPECT_TRUE(Share().isProcessing);
  EXPECT_TRUE(an::Bridge::StartedIntents().empty());  // built after the frame's end
  Frames(1);
  EXPECT_EQ(an::Bridge::StartedIntents().size(), 1u);
  // Both presses are logged and both reach "Coroutine start", but only one gets as far as
  // "Coroutine": the second is turned away between those two lines.
  EXPECT_EQ(LogCount("Share Button CLick"), 2);
  EXPECT_EQ(LogCount("Coroutine start"), 2);
  EXPECT_EQ(LogCount("Coroutine"), 1);
  EXPECT_FALSE(Share().isProcessing);
  // A later press shares again.
  Click("shareGameBtn");
  Frames(1);
  // One intent from the double press and one from the later press.
  EXPECT_EQ(an::Bridge::StartedIntents().size(), 2u);
}

// No app takes the send (the bridge refuses it): the player is told, the log has one line, and the
// next press shares again instead of being ignored until the menu is loaded anew.
TEST_F(ShareTest, AFailedShareIsToldOnceAndTheNextPressSharesAgain) {
  an::Bridge::SetSendTargetAvailable(false);
  Click("shareGameBtn");
  Frames(2);
  EXPECT_TRUE(an::Bridge::StartedIntents().empty());
  EXPECT_FALSE(Share().isProcessing);
  // Counts every error in the history, not just the share's, so the menu's start must not log one
  // either.
  int errors = 0;
  for (const auto& l : Log::History()) errors += l.level == LogLevel::Error;
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(Log::Contains("Share failed: "));
  const auto toasts = engine->FindSystem<UiSystem>()->visibleToasts();
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), "Sharing did not work this time. Please try again."),
            toasts.end())
      << "the player sees that it did not work";

  // The menu is not reloaded here, so a processing flag left up by the failure would block this
  // press.
  an::Bridge::SetSendTargetAvailable(true);
  Click("shareGameBtn");
  Frames(1);
  ASSERT_EQ(an::Bridge::StartedIntents().size(), 1u);
  // The retry has to carry the full text, not merely start an intent.
  EXPECT_EQ(an::Bridge::StartedIntents()[0].extras.at(0).second, Share().SharedText());
  EXPECT_FALSE(Share().isProcessing);
}

TEST_F(ShareTest, SharedText_ProductNameLineInvitationNewlineSpaceAndTheStoreAddress) {
  const GameSettings& gs = GameSettings::Get();
  // The line break after the product name is already part of shareText, as the next check shows;
  // the blank before https belongs to the text too.
  const std::string expected = gs.productName + "\nDownload the game on play store at \n https://" +
                               gs.storeHost + "/store/apps/details?id=" + gs.applicationIdentifier;
  EXPECT_EQ(Share().shareText, "Rambash\n");
  EXPECT_EQ(Share().SharedText(), expected);
  // Nothing may follow the identifier, as a trailing blank or line break could end up in the
  // address.
  EXPECT_EQ(Share().SharedText().back(), gs.applicationIdentifier.back());
  EXPECT_TRUE(Share().SharedText().ends_with("?id=" + gs.applicationIdentifier));

  Click("shareGameBtn");
  Frames(1);
  auto intents = an::Bridge::StartedIntents();
  // Asserted before the element is read, because indexing an empty vector is undefined; the extras
  // below are handled the same way.
  ASSERT_EQ(intents.size(), 1u);
  EXPECT_EQ(intents[0].action, "android.intent.action.SEND");
  EXPECT_EQ(intents[0].type, "text/plain");
  ASSERT_EQ(intents[0].extras.size(), 1u);
  EXPECT_EQ(intents[0].extras[0].first, "android.intent.extra.TEXT");
  EXPECT_EQ(intents[0].extras[0].second, expected);
}

TEST_F(ShareTest, BridgeCalls_InTheirOrder_ThenTheToast) {
  Click("shareGameBtn");
  Frames(1);
  const std::string intent = "android.content.Intent";
  // The call record shows string arguments in quotes and object arguments by their class name, so
  // the text is quoted here while the intent in startActivity is not.
  const std::string text = "\"" + Share().SharedText() + "\"";
  const std::vector<std::string> expected = {
      "class " + intent,
      "new " + intent,
      "static " + intent + ".ACTION_SEND",
      "call " + intent + ".setAction(\"android.intent.action.SEND\")",
      "static " + intent + ".EXTRA_TEXT",
      "call " + intent + ".putExtra(\"android.intent.extra.TEXT\", " + text + ")",
      "call " + intent + ".setType(\"text/plain\")",
      std::string("class ") + an::kPlayerClass,
      std::string("static ") + an::kPlayerClass + ".currentActivity",
      "call android.app.Activity.startActivity(" + intent + ")",
  };
  // The calls were cleared before the menu loaded, so an exact match also shows that the load
  // itself made none.
  EXPECT_EQ(an::Bridge::Calls(), expected);
  const auto notices = Notices::History();
  EXPECT_NE(std::find(notices.begin(), notices.end(), an::Bridge::kCopiedToast), notices.end());
}

TEST_F(ShareTest, LoggedPath_DataFolderAndTheLocalTimeAsTheFileName) {
  // The clock is read on both sides of the press, since the second may turn over in between.
  const std::time_t before = std::time(nullptr);
  Click("shareGameBtn");
  Frames(1);
  const std::time_t after = std::time(nullptr);
  std::string logged;
  const std::string prefix = Platform::PersistentDataPath() + "/";
  // A path is recognised by its folder and its ending; if several lines fit, the last one is kept.
  for (const auto& l : Log::History())
    if (l.text.rfind(prefix, 0) == 0 && l.text.ends_with(".png")) logged = l.text;
  ASSERT_FALSE(logged.empty());
  const std::string name = logged.substr(prefix.size());
  // Checks only the shape of the name; the loop below checks its value.
  EXPECT_TRUE(std::regex_match(name, std::regex(R"(\d{4}-\d{2}-\d{2}-\d{6}\.png)"))) << name;
  // The name is the local time of the share: one of the seconds the press spanned.
  bool matches = false;
  // If the press began in one second and ended in the next, both names are tried and either is
  // accepted.
  for (std::time_t t = before; t <= after; ++t) {
    std::tm local{};
    localtime_r(&t, &local);
    matches |= name == ShareGame::FileNameFor(local);
  }
  EXPECT_TRUE(matches) << name;
  EXPECT_FALSE(std::filesystem::exists(logged));  // only the path is made
}

// Calendar values as people write them; the test converts them to the offsets of std::tm.
struct TimeCase {
  int year, month, day, hour, minute, second;
  const char* name;
};
class ShareFileName : public ::testing::TestWithParam<TimeCase> {};

TEST_P(ShareFileName, FourDigitYearTwoDigitPartsTwentyFourHourClock) {
  const TimeCase c = GetParam();
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so 2024 becomes 124 and March becomes 2.
  t.tm_year = c.year - 1900;
  t.tm_mon = c.month - 1;
  t.tm_mday = c.day;
  t.tm_hour = c.hour;
  t.tm_min = c.minute;
  t.tm_sec = c.second;
  EXPECT_EQ(ShareGame::FileNameFor(t), c.name);
}

// Covers zero-padded single digits, the last second of a year, midnight as 000000 and an afternoon
// hour written as 13.
INSTANTIATE_TEST_SUITE_P(Social, ShareFileName,
                         ::testing::Values(TimeCase{2024, 3, 5, 7, 8, 9, "2024-03-05-070809.png"},
                                           TimeCase{1999, 12, 31, 23, 59, 59, "1999-12-31-235959.png"},
                                           TimeCase{2031, 1, 1, 0, 0, 0, "2031-01-01-000000.png"},
                                           TimeCase{2026, 7, 14, 13, 5, 30, "2026-07-14-130530.png"}));

TEST_F(ShareTest, SecondComponent_DoesNotReplaceTheFirst) {
  ShareGame* first = ShareGame::instance.get();
  // Added to the live menu scene, where the first component already holds the instance.
  auto& second = SceneManager::GetActiveScene().CreateObject("ShareGame2").AddComponent<ShareGame>();
  EXPECT_EQ(ShareGame::instance.get(), first);
  EXPECT_EQ(second.SharedText(), first->SharedText());
  // The newcomer's object is still there: it is passed over as the instance, not removed on being
  // added.
  EXPECT_TRUE(Find("ShareGame2"));
}

TEST(AndroidBridge, UnknownClassesFieldsAndMethodsRaiseBridgeErrors) {
  // An unknown class already fails in the constructor, before any member is asked for.
  EXPECT_THROW(an::AndroidClass("android.content.Nothing"), an::BridgeError);
  an::AndroidClass intent("android.content.Intent");
  EXPECT_THROW(intent.GetStaticString("ACTION_NOTHING"), an::BridgeError);
  an::AndroidObject object("android.content.Intent");
  EXPECT_THROW(object.Call("setNothing", {std::string("x")}), an::BridgeError);
  // A known method is refused as well when its arguments do not fit: setAction takes one string,
  // as in the recorded calls above.
  EXPECT_THROW(object.Call("setAction", {}), an::BridgeError);
}

}  // namespace
}  // namespace rb::game::test
