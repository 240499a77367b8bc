// PointsSystem: the experience points shown in battle. They are not a counter of their own but the
// coin balance under GameConfiguration::CoinsKey, so every kill or coins power-up also raises what the
// player spends in the garage. Both operations are class-level and work without a component.
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

class PointsSystem : public Component {
  RB_COMPONENT(PointsSystem)
 public:
  inline static Ref<PointsSystem> instance;
  inline static int xpPoints = 0;  // the last balance read from the store

  static int GetXpPoints();
  // Adds to the stored balance; a negative value lowers it, below 0 too.
  static void SetXpPoints(int valueToBeAdded);

  void Awake() override;
};

}  // namespace rb::game
