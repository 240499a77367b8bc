#include "game/menus/SplashScreen.h"

namespace rb::game {

void SplashScreen::Start() { StartRoutine(SplashRoutine()); }

Routine SplashScreen::SplashRoutine() {
  co_await Wait{kAnimationDelay};
  if (Animator* a = Splash.get()) a->setEnabled(true);
  co_await Wait{SceneTime};
  SceneManager::LoadScene(kNextSceneIndex);
}

}  // namespace rb::game
