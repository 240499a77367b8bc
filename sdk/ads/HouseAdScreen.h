// What the stand-in networks put on screen on this machine: the game's own house ads. A full-screen ad
// (an interstitial with a close button that appears after a few seconds, or a rewarded video with a
// progress bar and a close button from the start) and bottom banner strips. Built once into the scene
// that survives loads, on canvases above the game's, so they catch the pointer first. They name no
// network: a player sees the game's own advertisement. Automation closes an ad with `click AdCloseBtn`;
// Escape (or the pad's B) presses that button once it shows, and it is where the keyboard's focus goes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdTypes.h"

namespace rb::sdk::ads {

class HouseAdScreen {
 public:
  HouseAdScreen() = default;
  HouseAdScreen(const HouseAdScreen&) = delete;
  HouseAdScreen& operator=(const HouseAdScreen&) = delete;

  // Creates the objects (hidden) in the persistent scene of the running engine; `onClose` and `onAction`
  // are what the close and action buttons do.
  void Build(std::function<void()> onClose, std::function<void()> onAction);

  void ShowCover(bool video);
  // Seconds on screen; the close button shows from `closeAfter` on (videos: at once).
  void UpdateCover(double seconds, double closeAfter, double videoSeconds, bool video);
  void HideCover();
  bool coverVisible() const;
  // What the close button does, when it shows; false while it is hidden.
  bool PressClose();

  std::uint64_t AddBanner(AdSize size, AdPosition position, float scale);
  void RemoveBanner(std::uint64_t id);
  size_t bannerCount() const;

 private:
  Ref<GameObject> overlay_, cover_, interstitialPart_, videoPart_, bannerCanvas_;
  Ref<Button> closeBtn_;
  Ref<Text> countdownTxt_, timeTxt_;
  Ref<Image> progress_;
  Ref<RectTransform> videoCar_;
  struct Banner {
    std::uint64_t id;
    Ref<GameObject> object;
  };
  std::vector<Banner> banners_;
  std::uint64_t nextBanner_ = 0;
};

}  // namespace rb::sdk::ads
