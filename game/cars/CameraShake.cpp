/*
 * Moves a transform by a fresh random offset each frame while a countdown runs, then returns it to
 * rest. ShakeEffect arms the countdown and schedules StopEffect, which ends the jitter.
 */
#include "game/cars/CameraShake.h"

namespace rb::game {

void CameraShake::Awake() {
  if (!camTransform) camTransform = &transform();
}

void CameraShake::OnEnable() {
  if (camTransform) originalPos = camTransform->localPosition();
}

void CameraShake::Start() { initPosition = transform().position(); }

void CameraShake::Update() {
  if (!canShake || !camTransform) return;
  if (shakeDuration > 0) {
    // Each offset starts from the stored rest position, not the current one, so the jitter cannot
    // add up to a drift.
    camTransform->setLocalPosition(originalPos + Random::insideUnitSphere() * shakeAmount);
    shakeDuration -= Time::deltaTime() * decreaseFactor;
  } else {
    shakeDuration = 0;
    camTransform->setLocalPosition(originalPos);
  }
}

void CameraShake::ShakeEffect(bool on, float duration, float amount) {
  shakeDuration = duration;
  shakeAmount = amount;
  canShake = on;
  Invoke("StopEffect", duration);
}

void CameraShake::StopEffect() {
  canShake = false;
  transform().setPosition(initPosition);
}

}  // namespace rb::game
