/*
 * Copies the body sprite of the garage's current car onto this object's own image, giving up
 * quietly if any link on the way is missing.
 */
#include "game/garage/ShownCarSilhouette.h"

#include "engine/ui/Image.h"
#include "game/garage/ItemSelectionManager.h"

namespace rb::game {

void ShownCarSilhouette::Follow() {
  ItemSelectionManager* ism = ItemSelectionManager::instance.get();
  CarAssets* car = ism ? ism->currentCarAssets.get() : nullptr;
  GameObject* body = car ? car->carBody.get() : nullptr;
  Image* from = body ? body->GetComponent<Image>() : nullptr;
  Image* to = GetComponent<Image>();
  // Written only on a change, since this runs every frame.
  if (from && to && to->sprite != from->sprite) to->sprite = from->sprite;
}

}  // namespace rb::game
