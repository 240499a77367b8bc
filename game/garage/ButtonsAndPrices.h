// ButtonsAndPrices: one variant button of an upgrade-part panel with its coin price and the text on
// the button that shows it, plus the badges that mark the variant as owned, fitted or picked.
#pragma once

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace rb::game {

struct ButtonsAndPrices {
  Ref<Button> assetBtn;
  int assetPrice = 0;
  Ref<Text> priceTxt;
  // Badges on the button: what the variant is to the shown car, and which one is picked.
  Ref<GameObject> ownedMark;
  Ref<GameObject> fittedMark;
  Ref<GameObject> pickedMark;
  Ref<GameObject> priceTag;  // the coin icon and price, hidden once the variant is owned

  void Init();
  // Shows the badges; cheap when nothing changed.
  void ShowState(bool owned, bool fitted, bool picked);
  void reflect(Reflector& r);
};

}  // namespace rb::game
