/*
 * Fills the registries at start-up: content, validators and pilots first, then the three scenes
 * under their build indices. Each scene builder is wrapped, so loading a scene runs the builder
 * and then the autoplay hook.
 */
#include "game/scenes/Scenes.h"

#include "engine/core/Core.h"
#include "game/ads/AdsConfig.h"
#include "game/autoplay/Autoplay.h"
#include "game/autoplay/BattlePilot.h"
#include "game/content/ArenaContent.h"
#include "game/content/CarsCatalog.h"
#include "game/content/EffectsContent.h"
#include "game/garage/GarageData.h"
#include "game/menus/MenuContent.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/SplashScene.h"
#include "game/social/SocialConfig.h"
#include "game/tournament/TournamentContent.h"

namespace rb::game {

namespace {

// Under --autoplay each scene gets its pilot once it is built.
SceneBuilder withPilot(SceneBuilder build) {
  // The builder is moved into the returned function, which outlives this call. The wrapper is
  // applied with or without autoplay; whether a pilot is added is left to Attach, which runs last
  // so that the scene's objects exist.
  return [build = std::move(build)](Scene& s) {
    build(s);
    Autoplay::Attach(s);
  };
}

}  // namespace

void RegisterGameScenes() {
  RegisterMenuValidators();
  content::RegisterCarsContent();
  content::RegisterGarageContent();
  RegisterArenaContent();
  content::RegisterEffectsContent();
  RegisterTournamentContent();
  BattlePilot::Register();
  RegisterAdsValidators();
  RegisterSocialValidators();
  Autoplay::RegisterDefaults();
  SceneManager::Register(kSplashScene, 0, withPilot(BuildSplashScene));
  SceneManager::Register(kMainMenuScene, 1, withPilot(BuildMainMenuScene));
  SceneManager::Register(kGamePlayScene, 2, withPilot(BuildGamePlayScene));
}

}  // namespace rb::game
