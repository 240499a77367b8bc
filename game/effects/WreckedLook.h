// WreckedLook: the player's destroyed car stays in the scene (a revival may bring it back), but what the
// player sees is its wreck: the car's own pictures, health bar and marker are hidden while it is dead and
// shown again, its wreck cleared away, when its health comes back. It switches drawing only: colliders,
// bodies and every rule of the car go on as they were.
#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "engine/render/SpriteRenderer.h"
#include "game/effects/Wreck.h"

namespace rb::game {

class WreckedLook : public Component {
  RB_COMPONENT(WreckedLook)
 public:
  std::vector<Ref<GameObject>> overlays;  // the health bar and the marker, hidden with the car

  void Wrecked(Wreck* wreck);
  bool wrecked() const { return wrecked_; }
  void LateUpdate() override;

  void reflect(Reflector& r) override { r("overlays", overlays); }

 private:
  void hide();
  void restore();
  bool wrecked_ = false;
  Ref<Wreck> wreck_;
  std::vector<Ref<SpriteRenderer>> hidden_;  // the pictures that were on
  std::vector<Ref<GameObject>> hiddenOverlays_;
};

}  // namespace rb::game
