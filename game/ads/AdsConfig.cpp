/*
 * Reads the ad settings from ads.json into one AdsConfig that is kept for the run. Load parses and
 * checks the file without storing anything shared; Validate and Get put its result in the same
 * cache and copy the networks' part into AdsSettings::Current(). Validate lets a bad file throw,
 * while Get turns the error into defaults. Both pick test or live ids from the launch options, so
 * those must be set first.
 */
#include "game/ads/AdsConfig.h"

#include <optional>

#include "engine/core/Log.h"
#include "game/LaunchOptions.h"
#include "game/content/DataFile.h"

namespace rb::game {

namespace {

// Empty means not loaded yet, which differs from loaded with defaults. As a function-local static
// it is built on first use, whatever the initialization order of other files.
std::optional<AdsConfig>& cached() {
  static std::optional<AdsConfig> c;
  return c;
}

sdk::ads::NetworkBehaviour behaviour(const content::Node& n) {
  sdk::ads::NetworkBehaviour b;
  b.loadSeconds = n["loadSeconds"].asFloat(0, 60);
  b.fillRate = n["fillRate"].asFloat(0, 1);
  b.noFillError = n["noFillError"].asNonEmptyString();
  return b;
}

}  // namespace

AdsConfig AdsConfig::Load(bool testIds) {
  auto file = content::DataFile::Load(kFile);
  auto root = file.root();
  AdsConfig c;
  auto inter = root["interstitials"];
  c.admobInterstitials = inter["admob"].asBool();
  c.vendorInterstitials = inter["vendor"].asBool();
  c.audienceInterstitials = inter["audience"].asBool();
  auto rewarded = root["rewarded"];
  c.admobRewarded = rewarded["admob"].asBool();
  c.vendorRewarded = rewarded["vendor"].asBool();
  c.audienceRewarded = rewarded["audience"].asBool();

  auto admob = root["admob"];
  auto vendor = root["vendor"];
  auto audience = root["audience"];
  c.networks.admob = behaviour(admob);
  c.networks.vendor = behaviour(vendor);
  c.networks.audience = behaviour(audience);
  c.vendorInterstitialPlacement = vendor["interstitialPlacement"].asNonEmptyString();
  c.vendorRewardedPlacement = vendor["rewardedPlacement"].asNonEmptyString();
  // The list below tells the two placements apart by name alone, so equal names would list one
  // placement both as rewarded and as not rewarded.
  if (c.vendorInterstitialPlacement == c.vendorRewardedPlacement)
    vendor["rewardedPlacement"].fail("a placement other than interstitialPlacement");
  c.networks.vendorPlacements = {{c.vendorInterstitialPlacement, false}, {c.vendorRewardedPlacement, true}};

  // Live and test ids have the same shape; both are checked whichever this run uses.
  auto test = root["test"];
  // Fills only the ids and the vendor's test mode of a scratch AdsConfig; its other fields keep
  // their defaults.
  const auto ids = [&](bool fromTest) {
    auto a = fromTest ? test["admob"] : admob;
    auto v = fromTest ? test["vendor"] : vendor;
    auto f = fromTest ? test["audience"] : audience;
    AdsConfig i;
    i.admobAppId = a["appId"].asNonEmptyString();
    i.admobInterstitialId = a["interstitialId"].asNonEmptyString();
    i.admobBannerId = a["bannerId"].asNonEmptyString();
    i.admobRewardedId = a["rewardedId"].asNonEmptyString();
    i.vendorGameId = v["gameId"].asNonEmptyString();
    i.vendorTestMode = v["testMode"].asBool();
    i.audienceInterstitialId = f["interstitialId"].asNonEmptyString();
    i.audienceRewardedId = f["rewardedId"].asNonEmptyString();
    return i;
  };
  const AdsConfig live = ids(false);
  const AdsConfig tested = ids(true);
  const AdsConfig& use = testIds ? tested : live;
  // Copied field by field, because assigning the whole object would wipe the flags, placements and
  // behaviour already read into c. A new id needs a line both here and in the lambda.
  c.admobAppId = use.admobAppId;
  c.admobInterstitialId = use.admobInterstitialId;
  c.admobBannerId = use.admobBannerId;
  c.admobRewardedId = use.admobRewardedId;
  c.vendorGameId = use.vendorGameId;
  c.vendorTestMode = use.vendorTestMode;
  c.audienceInterstitialId = use.audienceInterstitialId;
  c.audienceRewardedId = use.audienceRewardedId;

  auto house = root["house"];
  c.networks.interstitialCloseAfter = house["interstitialCloseAfter"].asFloat(0, 60);
  c.networks.videoSeconds = house["videoSeconds"].asFloat(1, 120);
  c.networks.bannerScale = house["bannerScale"].asFloat(0.5f, 4);
  // A run that plays itself closes its ads the way a player would.
  c.networks.autoClose = Launch().autoplay;
  return c;
}

void AdsConfig::Validate() {
  // If Load throws, neither assignment happens: the cache and the networks' settings stay as they
  // were.
  cached() = Load(Launch().adsTest);
  sdk::ads::AdsSettings::Current() = cached()->networks;
}

// The returned reference points into the cache, so a later Validate changes what it shows and
// Reset leaves it dangling.
const AdsConfig& AdsConfig::Get() {
  auto& c = cached();
  if (!c) {
    try {
      c = Load(Launch().adsTest);
    } catch (const content::ContentError& e) {
      Log::Error(e.what());
      // Storing the defaults fills the cache, so later calls neither read the file nor log the
      // error again.
      c = AdsConfig{};
    }
    // Runs after success and failure alike, so the networks' settings match what Get returns.
    sdk::ads::AdsSettings::Current() = c->networks;
  }
  return *c;
}

// The next Get or Validate loads the file again; AdsSettings::Current() keeps its values until
// then.
void AdsConfig::Reset() { cached().reset(); }

void RegisterAdsValidators() {
  content::RegisterValidator("ads", [] { AdsConfig::Validate(); });
}

}  // namespace rb::game
