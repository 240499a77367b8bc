/*
 * Writes a car's stat names and values into the garage's shared heading texts and bars, and lists
 * the records' fields for the Reflector.
 */
#include "game/garage/ItemAttributes.h"

namespace rb::game {

void ItemStats::Init() {
  SetHeadingTxt();
  SetImageFill();
}

void ItemStats::SetHeadingTxt() {
  if (Text* t = statHeadingTxt.get()) t->text = statName;
}

void ItemStats::SetImageFill() {
  // The 0 to 100 value becomes a fraction, so 75 fills 0.75 of the bar.
  if (Image* i = statFillerImage.get()) i->setFillAmount(statValue / 100);
}

void ItemStats::reflect(Reflector& r) {
  r("statName", statName);
  r("statValue", statValue);
  r("statHeadingTxt", statHeadingTxt);
  r("statFillerImage", statFillerImage);
}

void PriceAttributes::reflect(Reflector& r) {
  r("cashValue", cashValue);
  r("goldValue", goldValue);
  r("gemsValue", gemsValue);
}

void ItemAttributes::Init() {
  // Overwrites what the previously shown car left in the bars.
  for (auto& s : itemsstats) s.Init();
}

void ItemAttributes::reflect(Reflector& r) {
  r("itemName", itemName);
  r("itemIndex", itemIndex);
  r("itemObject", itemObject);
  r("itemsstats", itemsstats);
  r("itemPrice", itemPrice);
}

}  // namespace rb::game
