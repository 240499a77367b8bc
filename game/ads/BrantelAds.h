// BrantelAds: the ad facade over the interstitial and banner networks.
// Placeholder with the members the menus call; filled in by the ads/social work.
#pragma once

#include <memory>

#include "engine/core/Core.h"

namespace rb::game {

// The bottom banner as the facade holds it.
class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void Destroy() {}
};

class BrantelAds : public Component {
  RB_COMPONENT(BrantelAds)
 public:
  inline static Ref<BrantelAds> Instance;

  std::shared_ptr<BannerView> bannerView;

  void PanelAds() {}
  void RequestBanner() {}
};

}  // namespace rb::game
