// ChallengeModeController: the versus screen that opens each duel of the challenge mode before the
// countdown. MINIMAL STUB by the battle engineer: it goes straight to the countdown; owned by the
// tournament engineer from here on.
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

class ChallengeModeController : public Component {
  RB_COMPONENT(ChallengeModeController)
 public:
  void Init();
};

}  // namespace rb::game
