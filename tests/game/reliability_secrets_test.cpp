// The push registration token and the ad identifiers are secrets of the device and of the game's
// accounts: whatever the push start-up and the ad networks go through (token delivery, messages,
// loads, shows, failures), no log line carries them.
#include <gtest/gtest.h>

#include <string>

#include "game/social/FireBaseInit.h"
#include "sdk/MainLoop.h"
#include "sdk/ads/AdMob.h"
#include "sdk/push/PushService.h"
#include "support/AdsTestSupport.h"
#include "support/GameFixture.h"

namespace rb::game {
namespace {

class ReliabilitySecrets : public test::GameFixture {
 protected:
  // Every log line of the test, and every notice, as one text.
  static std::string everything() {
    std::string all;
    for (const auto& l : Log::History()) all += l.text + "\n";
    for (const auto& n : Notices::History()) all += n + "\n";
    return all;
  }
};

TEST_F(ReliabilitySecrets, PushTokenNeverReachesTheLog) {
  SceneManager::Register("SecretsScene", 91, [](Scene& s) {
    sdk::MainLoop::Get();
    s.CreateObject("FireBaseInit").AddComponent<FireBaseInit>().TopicName = "news";
  });
  LoadScene("SecretsScene");
  Seconds(1.0);
  auto& push = sdk::push::PushService::Get();
  const std::string token = push.token();
  ASSERT_GE(token.size(), 100u);
  push.DeliverTestMessage("news", "Double coins today");
  Seconds(1.0);
  // The token did arrive, and so did the message: the paths that could log it ran.
  EXPECT_TRUE(Log::Contains("Received Registration Token"));
  EXPECT_TRUE(Log::Contains("Received a new message from: news"));
  const std::string all = everything();
  EXPECT_EQ(all.find(token), std::string::npos) << "the token is in the log";
  // Not even a part of it: a log line cut to a prefix would still give it away.
  EXPECT_EQ(all.find(token.substr(0, 22)), std::string::npos);
  EXPECT_EQ(all.find(token.substr(token.size() - 40)), std::string::npos);
}

TEST_F(ReliabilitySecrets, AdIdentifiersNeverReachTheLog) {
  test::ResetAdsForTest(/*fill=*/true);
  SceneManager::Register("SecretsScene", 91, [](Scene&) { sdk::MainLoop::Get(); });
  LoadScene("SecretsScene");
  const std::string appId = "ca-app-pub-3940256099942544~3347511713";
  const std::string unit = "ca-app-pub-3940256099942544/1033173712";
  const std::string banner = "ca-app-pub-3940256099942544/6300978111";
  const std::string video = "ca-app-pub-3940256099942544/5224354917";
  sdk::ads::AdMob::Initialize(appId);
  auto ad = std::make_shared<sdk::ads::AdMobInterstitial>(unit);
  ad->Load();
  ad->Load();  // a second load in flight is ignored
  sdk::ads::AdMobBanner strip(banner, sdk::ads::AdSize::StandardBanner(), sdk::ads::AdPosition::Bottom);
  strip.Load();
  auto rewarded = sdk::ads::AdMobRewardedVideo::Shared();
  rewarded->Load(video);
  EXPECT_TRUE(StepUntil([&] { return ad->state() != sdk::ads::AdMobInterstitial::State::Loading; }, 30));
  ad->Show();
  Seconds(2.0);
  EXPECT_TRUE(StepUntil([&] { return rewarded->IsLoaded(); }, 30));
  rewarded->Show();
  Seconds(5.0);
  strip.Destroy();
  Seconds(0.5);
  const std::string all = everything();
  for (const auto& id : {appId, unit, banner, video}) {
    EXPECT_EQ(all.find(id), std::string::npos) << "ad id in the log: " << id;
    EXPECT_EQ(all.find(id.substr(11, 16)), std::string::npos) << "the account number of " << id;
  }
}

}  // namespace
}  // namespace rb::game
