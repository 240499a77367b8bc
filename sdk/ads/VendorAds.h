// The stand-in of the engine vendor's ad network: initialised with a game id and a test-mode switch, it
// fills its configured placements by itself (and again after each show); the game asks whether a
// placement is ready and shows it, optionally with a result callback (Failed, Skipped, Finished) that
// runs on the main loop.
//
//   VendorAds::Initialize("1234567", true);
//   if (VendorAds::IsReady("rewardedVideo"))
//     VendorAds::Show("rewardedVideo", {[](ShowResult r) { ... }});
#pragma once

#include <functional>
#include <string>

#include "sdk/ads/AdTypes.h"

namespace rb::sdk::ads {

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;
};

class VendorAds {
 public:
  static void Initialize(const std::string& gameId, bool testMode);
  static bool IsInitialized();
  static bool testMode();
  // Whether the placement has an ad now; no side effects.
  static bool IsReady(const std::string& placementId);
  // Shows the placement. Not ready (or another ad on screen): the callback hears Failed.
  static void Show(const std::string& placementId);
  static void Show(const std::string& placementId, ShowOptions options);
};

}  // namespace rb::sdk::ads
