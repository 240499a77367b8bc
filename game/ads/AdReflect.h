// How the ad components show the networks' objects to `inspect`: a short text naming the ad and its
// state ("unit-id Loaded"), empty when there is none. The objects themselves are not scene data.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Reflect.h"
#include "sdk/ads/AdMob.h"
#include "sdk/ads/AudienceNetwork.h"

namespace rb::game::ads_detail {

std::string Describe(const sdk::ads::AdMobInterstitial* ad);
std::string Describe(const sdk::ads::AdMobBanner* ad);
std::string Describe(const sdk::ads::AdMobRewardedVideo* ad);
std::string Describe(const sdk::ads::AudienceAd* ad);

template <class T>
void ReflectAd(Reflector& r, std::string_view name, const std::shared_ptr<T>& ad) {
  std::string text = Describe(ad.get());
  r(name, text);
}

// A class-level field shown (and, for plain values, settable) like an instance field.
template <class T>
void ReflectStatic(Reflector& r, std::string_view name, T& value) {
  r(name, value);
}
template <class T>
void ReflectStatic(Reflector& r, std::string_view name, Ref<T>& value) {
  // A copy: cloning a scene must never re-point the class-level reference at the clone.
  Ref<T> copy = value;
  r(name, copy);
}

}  // namespace rb::game::ads_detail
