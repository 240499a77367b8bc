/*
 * Wrecked() switches off the car's enabled sprites and active overlays and remembers just those.
 * LateUpdate then watches the car's health and, once it is above zero, switches them back on and
 * hides the wreck.
 */
#include "game/effects/WreckedLook.h"

#include "game/cars/HealthManager.h"

namespace rb::game {

void WreckedLook::Wrecked(Wreck* wreck) {
  wreck_ = wreck;
  wrecked_ = true;
  hide();
}

void WreckedLook::hide() {
  for (SpriteRenderer* sr : gameObject().GetComponentsInChildren<SpriteRenderer>()) {
    // A picture that was already off is not recorded, so restore() does not switch it on.
    if (!sr->enabled()) continue;
    sr->setEnabled(false);
    hidden_.emplace_back(sr);
  }
  for (const Ref<GameObject>& o : overlays)
    if (GameObject* g = o.get(); g && g->activeSelf()) {
      g->SetActive(false);
      hiddenOverlays_.emplace_back(g);
    }
}

void WreckedLook::restore() {
  for (const Ref<SpriteRenderer>& r : hidden_)
    if (SpriteRenderer* sr = r.get()) sr->setEnabled(true);
  for (const Ref<GameObject>& o : hiddenOverlays_)
    if (GameObject* g = o.get()) g->SetActive(true);
  hidden_.clear();
  hiddenOverlays_.clear();
  if (Wreck* w = wreck_.get()) w->Hide();
  wreck_ = nullptr;
}

void WreckedLook::LateUpdate() {
  if (!wrecked_) return;
  const HealthManager* health = GetComponent<HealthManager>();
  // Without a HealthManager the car stays wrecked, since nothing here can report a revival.
  if (health && health->health > 0) {
    wrecked_ = false;
    restore();
    return;
  }
  // The damage overlay flashes on every displayed update, a dead car's too: keep it off.
  if (SpriteRenderer* overlay = health ? health->damageSprite.get() : nullptr) overlay->setEnabled(false);
}

}  // namespace rb::game
