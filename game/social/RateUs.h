// RateUs: a button that opens the game's product page in the store, where the player can rate it.
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

class RateUs : public Component {
  RB_COMPONENT(RateUs)
 public:
  void Start() override;
  void rate_us();
};

}  // namespace rb::game
