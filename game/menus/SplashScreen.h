// SplashScreen: the first scene's routine. Half a second after the scene starts it enables the splash
// animation, and SceneTime seconds later it loads the scene at position 1 (the menu), whose first
// frame's rasters it has had made meanwhile (in a window).
#pragma once

#include "engine/core/Core.h"
#include "engine/render/Animator.h"

namespace rb::game {

class SplashScreen : public Component {
  RB_COMPONENT(SplashScreen)
 public:
  static constexpr float kAnimationDelay = 0.5f;
  static constexpr int kNextSceneIndex = 1;

  Ref<Animator> Splash;
  float SceneTime = 3.5f;

  void Start() override;
  Routine SplashRoutine();

  void reflect(Reflector& r) override {
    r("Splash", Splash);
    r("SceneTime", SceneTime);
  }
};

}  // namespace rb::game
