#include "game/scenes/Scenes.h"

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "game/content/CarsCatalog.h"
#include "game/menus/MenuContent.h"
#include "game/state/GameConfiguration.h"
#include "game/state/PointsSystem.h"

namespace rb::game {

namespace {

// Every scene carries the store's vocabulary (only the first copy of a run survives) and the camera,
// which at size 4.02 shows the whole arena on a 16:9 screen.
void addCommon(Scene& s) {
  s.CreateObject("GameConfiguration").AddComponent<GameConfiguration>();
  GameObject& cam = s.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.AddComponent<Camera>().orthographicSize = 4.02f;
}

// Placeholders until the menus and the battle have their builders: one object per scene, named after
// the component that will run it.
void buildSplash(Scene& s) {
  addCommon(s);
  s.CreateObject("SplashScreen");
}

void buildMainMenu(Scene& s) {
  addCommon(s);
  s.CreateObject("MainMenuController");
}

void buildGamePlay(Scene& s) {
  addCommon(s);
  s.CreateObject("PointsSystem").AddComponent<PointsSystem>();
  s.CreateObject("GameController");
}

}  // namespace

void RegisterGameScenes() {
  RegisterMenuValidators();
  content::RegisterCarsContent();
  SceneManager::Register(kSplashScene, 0, buildSplash);
  SceneManager::Register(kMainMenuScene, 1, buildMainMenu);
  SceneManager::Register(kGamePlayScene, 2, buildGamePlay);
}

}  // namespace rb::game
