#include "game/effects/YouMarker.h"

#include <cmath>

#include "engine/ui/RectTransform.h"
#include "game/cars/PlayerController.h"

namespace rb::game {

void YouMarker::Start() {
  // The car's component has read the profile's flag when it woke.
  const PlayerController* player = GetComponentInParent<PlayerController>();
  Image* f = flag.get();
  if (!f) return;
  if (player && player->playerFlag) {
    f->sprite = player->playerFlag;
    return;
  }
  f->gameObject().SetActive(false);
  if (Text* t = label.get())
    if (auto* rt = t->GetComponent<RectTransform>()) rt->anchoredPosition.x = 0;
}

void YouMarker::LateUpdate() {
  SpriteRenderer* r = ring.get();
  if (!r) return;
  Transform& t = r->transform();
  // The ring stays upright whichever way the car faces, and breathes.
  t.setRotation(0);
  const float s = 1 + pulse * std::sin(static_cast<float>(Time::time()) * pulseRate * 2 * kPi);
  t.setLocalScale({s, s, 1});
}

}  // namespace rb::game
