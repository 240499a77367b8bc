// Stand-ins for the three ad networks the game serves, with exactly the operations it uses:
//   AdMob.h            initialisation, interstitials, the bottom banner, the single rewarded-video object
//   VendorAds.h        the engine vendor's network: placements with a readiness test and a show result
//   AudienceNetwork.h  Audience Network interstitials and rewarded videos with their callbacks
// On this machine they serve the game's own house ads (HouseAdScreen.h): loads complete after each
// network's configured delay with its fill rate (AdsSettings.h); a full-screen ad suspends the engine
// until the player closes it; every event reaches the game on the main loop (sdk/MainLoop.h).
// AdsRuntime.h keeps the record of every operation, for tests.
#pragma once

#include "sdk/ads/AdMob.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/AdsRuntime.h"
#include "sdk/ads/AdsSettings.h"
#include "sdk/ads/AudienceNetwork.h"
#include "sdk/ads/VendorAds.h"
