/*
 * Writes a variant button's price text and switches its badges from three flags the caller
 * supplies, holding no ownership state of its own.
 */
#include "game/garage/ButtonsAndPrices.h"

namespace rb::game {

namespace {
void show(const Ref<GameObject>& g, bool on) {
  // Comparing with activeSelf first spares an unchanged badge the SetActive call; an unset
  // reference is skipped.
  if (GameObject* o = g.get(); o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

void ButtonsAndPrices::Init() {
  if (Text* t = priceTxt.get()) t->text = ToString(assetPrice);
}

void ButtonsAndPrices::ShowState(bool owned, bool fitted, bool picked) {
  show(fittedMark, fitted);
  show(ownedMark, owned && !fitted);
  show(priceTag, !owned);
  show(pickedMark, picked);
}

void ButtonsAndPrices::reflect(Reflector& r) {
  r("assetBtn", assetBtn);
  r("assetPrice", assetPrice);
  r("priceTxt", priceTxt);
  r("ownedMark", ownedMark);
  r("fittedMark", fittedMark);
  r("pickedMark", pickedMark);
  r("priceTag", priceTag);
}

}  // namespace rb::game
