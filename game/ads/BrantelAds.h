// BrantelAds: the one ad facade of the run. Other components ask it for an interstitial with
// PanelAds(); it takes the first network with an ad ready, in the order AdMob, engine vendor, Audience
// Network. AdMob and Audience Network ads come behind the "AdLoadingPanel" for AdLoadingBar::delay
// seconds. It also keeps the bottom banner. The first facade survives scene loads; a later copy
// removes itself.
//
//   if (auto* ads = BrantelAds::Instance.get()) ads->PanelAds();
#pragma once

#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "sdk/ads/AdMob.h"

namespace rb::game {

// The banner view the facade holds (menus destroy it through bannerView->Destroy()).
using BannerView = sdk::ads::AdMobBanner;

class BrantelAds : public Component {
  RB_COMPONENT(BrantelAds)
 public:
  inline static Ref<BrantelAds> Instance;
  std::shared_ptr<sdk::ads::AdMobInterstitial> interstitial;
  std::shared_ptr<BannerView> bannerView;
  inline static bool FBIns_Loaded = false;
  bool AdmobAds = false;
  bool VendorAds = false;
  bool FacebookAds = false;
  std::string AdmobInterstitialID;
  std::string AdmobBannerID;
  std::string FbInterstitialID;
  std::string myPlacementId = "Interstitial";
  std::string VendorAdsID;
  bool IsTestMode = false;

  void Awake() override;
  void Start() override;

  // Shows an interstitial if a network has one ready.
  void PanelAds();
  // Creates and loads a new bottom banner; an earlier one stays on screen.
  void RequestBanner();
  void DestroyBanner();

  // Routines in flight (one per delayed PanelAds()).
  int loadingRoutines() const { return loadingRoutines_; }

  void reflect(Reflector& r) override;

 private:
  void RequestInterstitial();
  Routine AdLoading();
  bool admobReady() const;

  int loadingRoutines_ = 0;
};

}  // namespace rb::game
