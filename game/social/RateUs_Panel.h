// RateUs_Panel: the battle's rate-us panel. The player picks a number of stars and submits; four or more
// open the store's product page. Every answer, and a close, marks the game as reviewed (ReviewedKey = 1)
// so the panel is not offered again, then the level-complete panel follows.
//
// The star buttons pass their own number (1 for the first) to review(); AttachRateUsPanel (SocialScene.h)
// makes those bindings when the battle scene is built.
#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"

namespace rb::game {

class RateUs_Panel : public Component {
  RB_COMPONENT(RateUs_Panel)
 public:
  int stars = 0;
  Ref<Button> closeBtn;
  Ref<Button> submitbtn;
  std::vector<Ref<Button>> starButtons;

  void Start() override;

  void review(int _stars);
  void submit();
  void Cancel();
  void panelactive();

  RB_INVOKE_TABLE(RateUs_Panel, Component, RB_METHOD(RateUs_Panel, panelactive))
  void reflect(Reflector& r) override;
};

}  // namespace rb::game
