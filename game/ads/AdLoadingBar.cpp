/*
 * Runs the loading bar once per activation: enabling the component arms it, every frame adds a
 * share, and reaching the end or being disabled empties and stops it.
 */
#include "game/ads/AdLoadingBar.h"

namespace rb::game {

void AdLoadingBar::OnEnable() {
  Isloading = true;
  if (auto* img = LoadingImg.get()) img->setFillAmount(0);
}

void AdLoadingBar::Update() {
  if (!Isloading) return;
  Image* img = LoadingImg.get();
  if (!img) return;
  // Game time, like the facade's wait: a paused game holds the bar.
  const float fill = img->fillAmount() + (delay > 0 ? Time::deltaTime() / delay : 1.0f);
  // With the default delay of 1.5 s, a frame of 0.015 s adds 0.01; a delay of zero or less adds 1
  // and finishes at once.
  if (fill >= 1.0f) {
    img->setFillAmount(0);
    Isloading = false;
  } else {
    img->setFillAmount(fill);
  }
}

void AdLoadingBar::OnDisable() {
  Isloading = false;
  if (auto* img = LoadingImg.get()) img->setFillAmount(0);
}

void AdLoadingBar::reflect(Reflector& r) {
  r("LoadingImg", LoadingImg);
  r("delay", delay);
  r("Isloading", Isloading);
}

}  // namespace rb::game
