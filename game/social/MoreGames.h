// MoreGames: a button that opens the publisher's developer page in the store.
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

class MoreGames : public Component {
  RB_COMPONENT(MoreGames)
 public:
  void Start() override;
  void More_Games();
};

}  // namespace rb::game
