// The garage's per-car records for the browser: the car's entry (name, number, visual, stat bars,
// price), one stat bar, and the three-part price. Plain records held by ItemSelectionManager.
//
//   ItemAttributes& e = manager.itemsList[2];
//   e.Init();                       // heading texts and bar fills of the car's stats
//   e.itemPrice.cashValue;          // what the car costs in coins
#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace rb::game {

struct ItemStats {
  std::string statName;
  float statValue = 0;  // 0..100
  Ref<Text> statHeadingTxt;
  Ref<Image> statFillerImage;

  void Init();
  void SetHeadingTxt();
  void SetImageFill();
  void reflect(Reflector& r);
};

struct PriceAttributes {
  int cashValue = 0;
  int goldValue = 0;
  int gemsValue = 0;

  void reflect(Reflector& r);
};

struct ItemAttributes {
  std::string itemName;  // also the preference key of the car's ownership
  int itemIndex = 0;     // equals the entry's position in the browser's list
  Ref<GameObject> itemObject;
  std::vector<ItemStats> itemsstats;
  PriceAttributes itemPrice;

  void Init();
  void reflect(Reflector& r);
};

}  // namespace rb::game
