// PowerUpTimer: the HUD's sign of a timed power-up in effect: the pickup's picture in a dark disc, ringed
// by a bar in the power's colour that runs down clockwise over the power's duration. It shows when the
// player takes a timed power and goes exactly when the power ends (when the player's car no longer has
// that power, or is gone), whatever ended it.
//
//   timer.Show(PowerType::Nitro, 10, playersCar);
#pragma once

#include <array>

#include "engine/core/Core.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/Types.h"
#include "game/cars/PlayerController.h"

namespace rb::game {

class PowerUpTimer : public Component {
  RB_COMPONENT(PowerUpTimer)
 public:
  Ref<Image> icon;
  Ref<Image> ring;                 // filled radially: the share of the duration left
  std::array<SpritePtr, 6> icons;  // by PowerType value
  std::array<Color, 6> colours{};  // by PowerType value
  Ref<PlayerController> car;       // whose power it shows
  PowerType shown = PowerType::none;
  float seconds = 0;  // the power's duration
  float elapsed = 0;

  void Show(PowerType type, float duration, PlayerController& whose);
  void Hide();
  void Update() override;
  float remaining() const { return seconds > elapsed ? seconds - elapsed : 0; }

  void reflect(Reflector& r) override {
    r("icon", icon);
    r("car", car);
    r("ring", ring);
    r("shown", shown);
    r("seconds", seconds);
    r("elapsed", elapsed);
  }
};

// The timer in the battle's HUD (hidden until a timed power is taken), with each power's picture and
// colour.
PowerUpTimer& BuildPowerUpTimer(Scene& s, GameObject& hud);

}  // namespace rb::game
