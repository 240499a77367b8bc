// The stand-in SDKs' records of what the game asked of them stay bounded however long the game runs:
// autoplay grew by 3.6 KB a battle, all of it in these lists. The push topic is subscribed once,
// however often the menu that subscribes to it loads.
#include <gtest/gtest.h>

#include <string>

#include "sdk/ads/AdsRuntime.h"
#include "sdk/android/AndroidBridge.h"
#include "sdk/push/PushService.h"
#include "support/GameFixture.h"

namespace rb::game::test {
namespace {

constexpr size_t kBound = 1000;  // "the last few hundred entries": anything larger is growth

using Journals = GameFixture;

TEST_F(Journals, AdsRecord_KeepsTheLatestEntriesInOrder) {
  auto& ads = sdk::ads::AdsRuntime::Get();
  for (int i = 0; i < 100000; ++i) ads.Record("admob.interstitial.load " + std::to_string(i));
  const auto& j = ads.journal();
  ASSERT_LE(j.size(), kBound);
  ASSERT_GE(j.size(), 100u);
  EXPECT_EQ(j.back(), "admob.interstitial.load 99999");
  EXPECT_EQ(j[j.size() - 2], "admob.interstitial.load 99998");
  EXPECT_EQ(ads.Count("admob.interstitial.load"), static_cast<int>(j.size()));
}

TEST_F(Journals, PushCalls_KeepTheLatestEntries) {
  auto& push = sdk::push::PushService::Get();
  for (int i = 0; i < 100000; ++i) push.Record("message.deliver");
  push.Record("token.add");
  const auto calls = push.calls();
  ASSERT_LE(calls.size(), kBound);
  EXPECT_EQ(calls.back(), "token.add");
}

TEST_F(Journals, AndroidBridgeCalls_KeepTheLatestEntries) {
  sdk::android::Bridge::ClearCalls();
  const sdk::android::AndroidClass intent("android.content.Intent");
  for (int i = 0; i < 20000; ++i) (void)intent.GetStaticString("ACTION_SEND");
  const auto calls = sdk::android::Bridge::Calls();
  EXPECT_LE(calls.size(), kBound);
  EXPECT_FALSE(calls.empty());
}

// Every menu load starts the push component again, which subscribes to its topic again.
TEST_F(Journals, MenuLoadedAgainAndAgain_TheTopicIsSubscribedOnce) {
  SetInt(GC::FirstTimePlayedKey, 1);
  auto& push = sdk::push::PushService::Get();
  for (int i = 0; i < 60; ++i) {
    LoadScene("MainMenu");
    Frames(2);
  }
  push.WaitForWorker();
  EXPECT_EQ(push.subscriptions().size(), 1u);
  EXPECT_LE(push.calls().size(), kBound);
  EXPECT_LE(sdk::ads::AdsRuntime::Get().journal().size(), kBound);
  EXPECT_EQ(push.messageHandlerCount(), 1u) << "the handlers of menus gone are removed";
}

}  // namespace
}  // namespace rb::game::test
