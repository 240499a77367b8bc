#include "game/scenes/Scenes.h"

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "game/content/ArenaContent.h"
#include "game/content/CarsCatalog.h"
#include "game/menus/MenuContent.h"
#include "game/scenes/GamePlayScene.h"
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

}  // namespace

void RegisterGameScenes() {
  RegisterMenuValidators();
  content::RegisterCarsContent();
  RegisterArenaContent();
  SceneManager::Register(kSplashScene, 0, buildSplash);
  SceneManager::Register(kMainMenuScene, 1, buildMainMenu);
  SceneManager::Register(kGamePlayScene, 2, BuildGamePlayScene);
}

}  // namespace rb::game
