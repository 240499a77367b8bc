// CameraShake: on the main camera, jitters it for a moment when a car collides (a car asks for
// ShakeEffect(true, 0.1, 0.03)). "StopEffect" puts the camera back exactly where it started.
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

class CameraShake : public Component {
  RB_COMPONENT(CameraShake)
 public:
  bool canShake = false;
  Ref<Transform> camTransform;  // own transform when not set
  float shakeDuration = 0;      // remaining seconds
  float shakeAmount = 0.7f;     // radius of the jitter, world units
  float decreaseFactor = 1.0f;  // how fast shakeDuration runs down, relative to time
  Vec3 originalPos;             // rest local position of camTransform, taken when enabled
  Vec3 initPosition;            // own world position on the first frame

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  void ShakeEffect(bool on, float duration, float amount);
  void StopEffect();

  void reflect(Reflector& r) override {
    r("canShake", canShake);
    r("camTransform", camTransform);
    r("shakeDuration", shakeDuration);
    r("shakeAmount", shakeAmount);
    r("decreaseFactor", decreaseFactor);
    r("originalPos", originalPos);
    r("initPosition", initPosition);
  }
  RB_INVOKE_TABLE(CameraShake, Component, RB_METHOD(CameraShake, StopEffect))
};

}  // namespace rb::game
