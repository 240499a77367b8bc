// CoinCounter: keeps a text showing the stored coin balance, so coins granted anywhere appear at once.
#pragma once

#include "engine/core/Core.h"
#include "engine/ui/Text.h"

namespace rb::game {

class CoinCounter : public Component {
  RB_COMPONENT(CoinCounter)
 public:
  Ref<Text> coinsTxt;

  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }
  void Refresh();

  void reflect(Reflector& r) override { r("coinsTxt", coinsTxt); }

 private:
  int shown_ = -1;
};

}  // namespace rb::game
