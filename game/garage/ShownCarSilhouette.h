// ShownCarSilhouette: keeps the faint car under a part picture the same car as the one on show in
// the garage, so a part button shows the part on the car it would be fitted to.
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

class ShownCarSilhouette : public Component {
  RB_COMPONENT(ShownCarSilhouette)
 public:
  void OnEnable() override { Follow(); }
  void LateUpdate() override { Follow(); }
  // Takes the body picture of the car on show; nothing when no garage or car is there.
  void Follow();
};

}  // namespace rb::game
