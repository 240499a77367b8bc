#include "game/ads/BrantelAds.h"

#include "game/ads/AdLoadingBar.h"
#include "game/ads/AdReflect.h"
#include "game/ads/FacebookInterstitial.h"
#include "sdk/ads/VendorAds.h"

namespace rb::game {

namespace {

// The holder's first child is the visible loading panel. Without a holder nothing is shown.
void setLoadingPanel(bool visible) {
  GameObject* holder = GameObject::Find("AdLoadingPanel");
  if (!holder || holder->transform().childCount() == 0) return;
  if (Transform* panel = holder->transform().GetChild(0)) panel->gameObject().SetActive(visible);
}

}  // namespace

void BrantelAds::Awake() {
  if (!Instance) {
    Instance = this;
  } else if (Instance.get() != this) {
    Destroy(gameObject());
  }
  SceneManager::DontDestroyOnLoad(gameObject());
}

void BrantelAds::Start() {
  // A second copy is removed at the end of its first frame; it must not start the networks again.
  if (Instance.get() != this) return;
  // Every network starts and AdMob's interstitial and banner are requested whatever the flags say.
  sdk::ads::AdMob::Initialize([] {});
  RequestInterstitial();
  sdk::ads::VendorAds::Initialize(VendorAdsID, IsTestMode);
  RequestBanner();
}

void BrantelAds::RequestInterstitial() {
  // The previous ad is dropped, not destroyed.
  interstitial = std::make_shared<sdk::ads::AdMobInterstitial>(AdmobInterstitialID);
  interstitial->Load();
}

void BrantelAds::RequestBanner() {
  bannerView = std::make_shared<BannerView>(AdmobBannerID, sdk::ads::AdSize::StandardBanner(),
                                            sdk::ads::AdPosition::Bottom);
  bannerView->Load();
}

void BrantelAds::DestroyBanner() {
  if (bannerView) bannerView->Destroy();
}

bool BrantelAds::admobReady() const { return interstitial && interstitial->IsLoaded(); }

void BrantelAds::PanelAds() {
  if (admobReady() && AdmobAds) {
    setLoadingPanel(true);
    StartRoutine(AdLoading());
    return;
  }
  if (sdk::ads::VendorAds::IsReady(myPlacementId) && VendorAds) {
    sdk::ads::VendorAds::Show(myPlacementId);
    return;
  }
  if (FBIns_Loaded && FacebookAds) {
    setLoadingPanel(true);
    StartRoutine(AdLoading());
  }
}

Routine BrantelAds::AdLoading() {
  ++loadingRoutines_;
  co_await Wait{AdLoadingBar::delay};
  --loadingRoutines_;
  setLoadingPanel(false);
  // Decided afresh: the network that was ready when the routine began may not be now.
  if (admobReady() && AdmobAds) {
    interstitial->Show();
    RequestInterstitial();
  } else if (FBIns_Loaded && FacebookAds) {
    // The flag outlives the scene's Audience Network component; with that component gone there is
    // no ad to show, and the flag must not keep promising one.
    if (auto* fb = FacebookInterstitial::Instance.get()) fb->ShowInterstitial();
    FBIns_Loaded = false;
  }
}

void BrantelAds::reflect(Reflector& r) {
  ads_detail::ReflectStatic(r, "Instance", Instance);
  ads_detail::ReflectAd(r, "interstitial", interstitial);
  ads_detail::ReflectAd(r, "bannerView", bannerView);
  ads_detail::ReflectStatic(r, "FBIns_Loaded", FBIns_Loaded);
  r("AdmobAds", AdmobAds);
  r("VendorAds", VendorAds);
  r("FacebookAds", FacebookAds);
  r("AdmobInterstitialID", AdmobInterstitialID);
  r("AdmobBannerID", AdmobBannerID);
  r("FbInterstitialID", FbInterstitialID);
  r("myPlacementId", myPlacementId);
  r("VendorAdsID", VendorAdsID);
  r("IsTestMode", IsTestMode);
}

}  // namespace rb::game
