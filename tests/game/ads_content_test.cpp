// The start-up checks of ads.json and social.json: the shipped files pass and hand the networks their
// behaviour; a broken value stops the start with one message naming the file and the field.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/AssetPath.h"
#include "game/LaunchOptions.h"
#include "game/ads/AdsConfig.h"
#include "game/content/DataFile.h"
#include "game/social/SocialConfig.h"
#include "sdk/ads/AdsSettings.h"
#include "support/TempDir.h"

namespace rb::game {
namespace {

using nlohmann::json;

class AdsContent : public ::testing::Test {
 protected:
  // The asset root, both configs and the launch options outlive a single test. TearDown puts them
  // back before the fixture's members are destroyed, so the root no longer points into dir_ when
  // that goes away.
  void SetUp() override { original_ = AssetPath::Root(); }
  void TearDown() override {
    AssetPath::SetRoot(original_);
    AdsConfig::Reset();
    SocialConfig::Reset();
    SetLaunchOptions({});
  }
  // Resolves against the current root, so it has to run before Use moves the root to the temporary
  // folder.
  static json Shipped(const std::string& file) {
    std::ifstream in(AssetPath::Resolve("assets/data/" + file));
    return json::parse(in);
  }
  // A copy of the assets' data folder with one file replaced, as the asset root from now on.
  void Use(const std::string& file, const json& content) {
    std::filesystem::create_directories(dir_ / "assets/data");
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // root changes and a config can read the file.
    std::ofstream(dir_ / "assets/data" / file) << content.dump(2);
    AssetPath::SetRoot(dir_.path());
  }
  // An empty result means the load passed. Only ContentError is turned into text; another
  // exception type escapes and fails the test.
  static std::string ErrorOf(const std::function<void()>& load) {
    try {
      load();
    } catch (const content::ContentError& e) {
      return e.what();
    }
    return "";
  }

  std::filesystem::path original_;
  test::TempDir dir_;
};

TEST_F(AdsContent, ShippedFiles_PassAndSetTheNetworksBehaviour) {
  AdsConfig::Validate();
  const AdsConfig& c = AdsConfig::Get();
  EXPECT_TRUE(c.admobInterstitials && c.vendorInterstitials && c.audienceInterstitials);
  EXPECT_FALSE(c.admobBannerId.empty());
  const auto& s = sdk::ads::AdsSettings::Current();
  EXPECT_DOUBLE_EQ(s.interstitialCloseAfter, 3.0);
  // The order counts: the interstitial placement comes first, the rewarded one second.
  ASSERT_EQ(s.vendorPlacements.size(), 2u);
  EXPECT_EQ(s.vendorPlacements[0].id, c.vendorInterstitialPlacement);
  EXPECT_TRUE(s.vendorPlacements[1].rewarded);
  EXPECT_FALSE(s.autoClose);
  SocialConfig::Validate();
  EXPECT_EQ(SocialConfig::Get().pushTopic, "rambash_news");
}

TEST_F(AdsContent, AutoplayRuns_CloseTheirAdsLikeAPlayer) {
  LaunchOptions o;
  o.autoplay = true;
  // The options must be in place before Validate, which carries autoplay over into the networks'
  // autoClose setting.
  SetLaunchOptions(o);
  AdsConfig::Validate();
  EXPECT_TRUE(sdk::ads::AdsSettings::Current().autoClose);
}

struct BadCase {
  const char* file;
  const char* pointer;  // the JSON pointer of the value to replace
  json value;
  const char* field;  // the field the message names
};
class AdsContentBad : public AdsContent, public ::testing::WithParamInterface<BadCase> {};

TEST_P(AdsContentBad, OneMessageNamingTheFileAndTheField) {
  const BadCase& c = GetParam();
  json j = Shipped(c.file);
  // A non-const operator[] creates a missing key instead of throwing, so the pointer must match
  // the shipped file's layout exactly or the case adds a new field and leaves the real one valid.
  j[json::json_pointer(c.pointer)] = c.value;
  Use(c.file, j);
  const std::string file = c.file;
  const std::string error = ErrorOf([&] {
    // Even with the live ids asked for, the case under /test must be refused: the test ids are
    // checked on every load.
    if (file == "ads.json")
      AdsConfig::Load(false);
    else
      SocialConfig::Load();
  });
  // If the load wrongly passes, error is empty and both searches fail, so a missing error is
  // caught as well as a wrong one.
  EXPECT_NE(error.find(file), std::string::npos) << error;
  EXPECT_NE(error.find(c.field), std::string::npos) << error;
}

// The cases cover wrong types (a string for a flag, a number for an id), numbers out of range (a
// fill rate of 1.5, a negative load time, a video of zero seconds), an empty id and strings that
// are not accepted for their field.
INSTANTIATE_TEST_SUITE_P(
    Ads, AdsContentBad,
    ::testing::Values(BadCase{"ads.json", "/interstitials/admob", "yes", "interstitials.admob"},
                      BadCase{"ads.json", "/admob/fillRate", 1.5, "admob.fillRate"},
                      BadCase{"ads.json", "/vendor/loadSeconds", -1, "vendor.loadSeconds"},
                      BadCase{"ads.json", "/audience/interstitialId", "", "audience.interstitialId"},
                      BadCase{"ads.json", "/vendor/rewardedPlacement", "Interstitial",
                              "vendor.rewardedPlacement"},
                      BadCase{"ads.json", "/test/admob/bannerId", 7, "test.admob.bannerId"},
                      BadCase{"ads.json", "/house/videoSeconds", 0, "house.videoSeconds"},
                      BadCase{"social.json", "/push/dependencyStatus", "Ready", "push.dependencyStatus"},
                      BadCase{"social.json", "/push/topic", 3, "push.topic"}));

TEST_F(AdsContent, TestIds_ReplaceTheLiveOnesWithTheVendorsTestMode) {
  const AdsConfig live = AdsConfig::Load(false);
  const AdsConfig test = AdsConfig::Load(true);
  EXPECT_NE(live.admobInterstitialId, test.admobInterstitialId);
  EXPECT_NE(live.audienceRewardedId, test.audienceRewardedId);
  EXPECT_FALSE(live.vendorTestMode);
  EXPECT_TRUE(test.vendorTestMode);
}

}  // namespace
}  // namespace rb::game
