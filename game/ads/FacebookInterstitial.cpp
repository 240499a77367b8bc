/*
 * Takes one interstitial from loading through showing to disposal. Start needs a registered
 * facade, whose placement id it reads; the load callback then raises both isLoaded here and the
 * facade's FBIns_Loaded, and ShowInterstitial() spends the first while the facade clears the
 * second.
 */
#include "game/ads/FacebookInterstitial.h"

#include "game/ads/AdReflect.h"
#include "game/ads/BrantelAds.h"

namespace rb::game {

// The component that woke last replaces any earlier one, so the facade, which outlives scenes,
// reaches the current scene's ad.
void FacebookInterstitial::Awake() { Instance = this; }

void FacebookInterstitial::Start() {
  if (!sdk::ads::AudienceNetwork::IsInitialized()) sdk::ads::AudienceNetwork::Initialize();
  LoadInterstitial();
}

void FacebookInterstitial::LoadInterstitial() {
  BrantelAds* facade = BrantelAds::Instance.get();
  if (!facade) {
    // The placement id is the facade's; without a facade there is nothing to load.
    Log::Error("FacebookInterstitial needs a registered BrantelAds");
    return;
  }
  interstitialAd = std::make_shared<sdk::ads::AudienceInterstitial>(facade->FbInterstitialID);
  interstitialAd->Register(gameObject());
  // The callbacks hold a Ref, not this, because they may run after the component has gone.
  // FBIns_Loaded is static and is set even then.
  Ref<FacebookInterstitial> self(this);
  interstitialAd->onLoaded = [self] {
    Log::Info("Interstitial ad loaded.");
    if (auto* me = self.get()) me->isLoaded = true;
    BrantelAds::FBIns_Loaded = true;
  };
  interstitialAd->onLoadError = [](const std::string& error) {
    Log::Info("Interstitial ad failed to load with error: ", error);
  };
  interstitialAd->onImpression = [] { Log::Info("Interstitial ad logged impression."); };
  interstitialAd->onClicked = [] { Log::Info("Interstitial ad clicked."); };
  interstitialAd->onClosed = [self] {
    Log::Info("Interstitial ad did close.");
    auto* me = self.get();
    if (me && me->interstitialAd) me->interstitialAd->Dispose();
  };
  interstitialAd->Load();
}

void FacebookInterstitial::ShowInterstitial() {
  if (isLoaded) {
    if (interstitialAd) interstitialAd->Show();
    isLoaded = false;
    Log::Info("Interstitial Ad show!");
  } else {
    Log::Info("Interstitial Ad not loaded!");
  }
}

void FacebookInterstitial::reflect(Reflector& r) {
  ads_detail::ReflectStatic(r, "_Instance", Instance);
  ads_detail::ReflectAd(r, "interstitialAd", interstitialAd);
  r("isLoaded", isLoaded);
}

}  // namespace rb::game
