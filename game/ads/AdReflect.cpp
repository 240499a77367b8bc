/*
 * Turns an ad object into the short text that ReflectAd shows, with one overload for each kind of
 * ad. A null pointer gives an empty string, so an unset shared_ptr can be passed on without a
 * check.
 */
#include "game/ads/AdReflect.h"

namespace rb::game::ads_detail {

namespace {
const char* stateName(sdk::ads::AdMobInterstitial::State s) {
  using S = sdk::ads::AdMobInterstitial::State;
  switch (s) {
    case S::Created:
      return "Created";
    case S::Loading:
      return "Loading";
    case S::Loaded:
      return "Loaded";
    case S::Failed:
      return "Failed";
    case S::Shown:
      return "Shown";
  }
  // There is no default label: a value outside the listed states ends up here and gives an empty
  // name.
  return "";
}
const char* stateName(sdk::ads::AudienceAd::State s) {
  using S = sdk::ads::AudienceAd::State;
  switch (s) {
    case S::Created:
      return "Created";
    case S::Loading:
      return "Loading";
    case S::Loaded:
      return "Loaded";
    case S::Failed:
      return "Failed";
    case S::Shown:
      return "Shown";
    case S::Disposed:
      return "Disposed";
  }
  return "";
}
}  // namespace

std::string Describe(const sdk::ads::AdMobInterstitial* ad) {
  return ad ? ad->unitId() + " " + stateName(ad->state()) : std::string();
}

std::string Describe(const sdk::ads::AdMobBanner* ad) {
  if (!ad) return {};
  // The first match wins, so a destroyed banner reads "Destroyed" whatever its other flags say.
  const char* s = ad->destroyed()  ? "Destroyed"
                  : ad->onScreen() ? "OnScreen"
                  : ad->loading()  ? "Loading"
                                   : "Created";
  return ad->unitId() + " " + s;
}

std::string Describe(const sdk::ads::AdMobRewardedVideo* ad) {
  if (!ad) return {};
  // Playing is tested before loaded, and the text carries no unit id, unlike the other overloads.
  return ad->playing() ? "Playing" : ad->IsLoaded() ? "Loaded" : "NotLoaded";
}

std::string Describe(const sdk::ads::AudienceAd* ad) {
  return ad ? ad->placementId() + " " + stateName(ad->state()) : std::string();
}

}  // namespace rb::game::ads_detail
