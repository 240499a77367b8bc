/*
 * Ends an object's life after destroyTime; on a Cutscene object it calls the battle instead and
 * leaves the removal to it.
 */
#include "game/battle/DestroyObject.h"

#include "game/cars/EffectLifetime.h"

namespace rb::game {

void GiveEffectLifetime(GameObject& effectTemplate, float seconds) {
  effectTemplate.AddComponent<DestroyObject>().destroyTime = seconds;
}

void DestroyObject::Start() {
  if (gameObject().CompareTag("Cutscene")) {
    StartRoutine(HideThisScene());
  } else {
    Invoke("DestroyThisObj", destroyTime);
  }
}

void DestroyObject::DestroyThisObj() {
  // The extra object may already be gone, so its reference is tested first.
  if (GameObject* extra = extraObject.get()) Destroy(*extra);
  Destroy(gameObject());
}

Routine DestroyObject::HideThisScene() {
  co_await Wait{destroyTime};
  if (IntroHandOver* match = FindObjectOfType<IntroHandOver>()) match->StartGamePlay(gameObject());
}

}  // namespace rb::game
