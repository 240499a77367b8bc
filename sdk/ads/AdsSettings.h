// How the stand-in ad networks behave on this machine: each network's load delay, fill rate and the
// error text of a load that gets no ad, how long an interstitial holds before it can be closed, how long
// a rewarded video plays, and the banner's scale. The game fills this from its data file at start-up;
// the defaults serve tests.
#pragma once

#include <string>
#include <vector>

namespace rb::sdk::ads {

struct NetworkBehaviour {
  double loadSeconds = 1.0;  // unscaled seconds from a load request to its result
  float fillRate = 1.0f;     // share of loads that get an ad (1 always, 0 never)
  std::string noFillError = "No fill";
};

// A placement of the engine vendor's network: an interstitial, or a rewarded video when `rewarded`.
struct VendorPlacement {
  std::string id;
  bool rewarded = false;
};

struct AdsSettings {
  NetworkBehaviour admob;
  NetworkBehaviour vendor;
  NetworkBehaviour audience;
  // Placements the engine vendor's network fills once it is initialised, and again after each show.
  std::vector<VendorPlacement> vendorPlacements{{"Interstitial", false}, {"rewardedVideo", true}};
  double interstitialCloseAfter = 3.0;  // unscaled seconds before the close button appears
  double videoSeconds = 15.0;           // unscaled length of a rewarded video
  float bannerScale = 1.5f;             // the 320x50 banner, in canvas units of the game's 1280x720 layout
  // Full-screen ads close themselves as soon as a player could close them (an interstitial once its
  // close button shows, a video at its end): for runs that play themselves.
  bool autoClose = false;

  // The settings of this process (read at the moment each operation needs them).
  static AdsSettings& Current();
};

}  // namespace rb::sdk::ads
