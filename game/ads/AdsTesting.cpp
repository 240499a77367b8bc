/*
 * Drives the ad test panel: the six ad buttons each switch the facade or the rewarded video to a
 * single network and then ask for an ad through its usual entry point. Start looks both components
 * up, and if one is absent its buttons do nothing. The switches stay as the last button set them.
 */
#include "game/ads/AdsTesting.h"

namespace rb::game {

void AdsTesting::Start() {
  rewardedvideo = FindObjectOfType<RewardedVideo>();
  interstitial = FindObjectOfType<BrantelAds>();
}

// The flag order differs between the two helpers: facebook comes before admob here and after it in
// rewardedOn.
void AdsTesting::interstitialOn(bool vendor, bool facebook, bool admob) {
  BrantelAds* ads = interstitial.get();
  if (!ads) return;
  ads->VendorAds = vendor;
  ads->FacebookAds = facebook;
  ads->AdmobAds = admob;
  ads->PanelAds();
}

void AdsTesting::rewardedOn(bool vendor, bool admob, bool facebook) {
  RewardedVideo* rv = rewardedvideo.get();
  if (!rv) return;
  rv->VendorRewarded = vendor;
  rv->AdmobRewarded = admob;
  rv->FB_Rewarded = facebook;
  rv->Show_RewardedVideo();
}

void AdsTesting::vendor_interstitial() { interstitialOn(true, false, false); }
void AdsTesting::admob_interstitial() { interstitialOn(false, false, true); }
void AdsTesting::fb_interstitial() { interstitialOn(false, true, false); }
void AdsTesting::vendor_rewarded() { rewardedOn(true, false, false); }
void AdsTesting::admob_rewarded() { rewardedOn(false, true, false); }
void AdsTesting::fb_rewarded() { rewardedOn(false, false, true); }

// Loads by index rather than by name, so the target depends on the order of the scenes.
void AdsTesting::loadNext() { SceneManager::LoadScene(2); }

void AdsTesting::reflect(Reflector& r) {
  r("rewardedvideo", rewardedvideo);
  r("interstitial", interstitial);
}

}  // namespace rb::game
