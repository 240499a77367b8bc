// DestroyObject: a fixed lifetime for short-lived scene objects (car effects, pickup effects), counted
// in game time from the object's first frame, so a paused game holds it. On an intro cut scene (an
// object tagged "Cutscene") it instead hands over to the battle after `destroyTime` seconds: the match
// controller's StartGamePlay fades in and removes the intro.
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

// What the intro hands over to. The match controller implements it; DestroyObject finds it among the
// live components when the intro has played, so a scene without one keeps its intro until it unloads.
class IntroHandOver {
 public:
  virtual void StartGamePlay(GameObject& intro) = 0;

 protected:
  ~IntroHandOver() = default;
};

class DestroyObject : public Component {
  RB_COMPONENT(DestroyObject)
 public:
  float destroyTime = 5;        // lifetime, or play time of the intro, in seconds
  Ref<GameObject> extraObject;  // removed together with this object (optional)

  void Start() override;
  void DestroyThisObj();
  Routine HideThisScene();

  void reflect(Reflector& r) override {
    r("destroyTime", destroyTime);
    r("extraObject", extraObject);
  }
  RB_INVOKE_TABLE(DestroyObject, Component, RB_METHOD(DestroyObject, DestroyThisObj))
};

}  // namespace rb::game
