#include "game/menus/SplashScreen.h"

#include "engine/render/ScenePrewarm.h"

namespace rb::game {

void SplashScreen::Start() {
  // Before the first frame is shown: the menu's rasters are made during the four seconds that follow,
  // so that the menu is up at once when they end.
  PrewarmScene(SceneManager::NameOfIndex(kNextSceneIndex));
  StartRoutine(SplashRoutine());
}

Routine SplashScreen::SplashRoutine() {
  co_await Wait{kAnimationDelay};
  if (Animator* a = Splash.get()) a->setEnabled(true);
  co_await Wait{SceneTime};
  SceneManager::LoadScene(kNextSceneIndex);
}

}  // namespace rb::game
