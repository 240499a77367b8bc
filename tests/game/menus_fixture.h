// The menus' and sound manager's tests on the game's fixture (a real engine with every system, an
// in-memory store, the registered scenes): helpers for the audio channels and the menu's screens.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "game/LaunchOptions.h"
#include "game/menus/MenuBackKey.h"
#include "game/menus/MenuData.h"
#include "game/scenes/Scenes.h"
#include "game/state/GameConfiguration.h"
#include "support/GameFixture.h"

namespace rb::game::test {

class MenusTest : public GameFixture {
 protected:
  void Load(std::string_view scene) { LoadScene(scene); }

  // The clip file (its path) on the named channel and whether it plays.
  static std::string ClipOn(std::string_view channel) {
    GameObject* g = GameObject::Find(channel);
    AudioSource* a = g ? g->GetComponent<AudioSource>() : nullptr;
    return a && a->clip ? a->clip->path : "";
  }
  static bool Playing(std::string_view channel) {
    GameObject* g = GameObject::Find(channel);
    AudioSource* a = g ? g->GetComponent<AudioSource>() : nullptr;
    return a && a->isPlaying();
  }
};

// The menu's front-most screen or dialog, by the back key's own list ("" for the main menu itself).
inline std::string FrontScreen() {
  GameObject* g = GameObject::Find("MenuBackKey");
  auto* keys = g ? g->GetComponent<MenuBackKey>() : nullptr;
  GameObject* front = keys ? keys->Front() : nullptr;
  return front ? front->name : "";
}

// The real menu scene: helpers that open its screens the way a player does.
class MenuSceneTest : public MenusTest {
 protected:
  // Loads "MainMenu" as a returning player (the first-run bonus already paid) unless asked otherwise.
  void LoadMenu(bool firstRun = false) {
    if (!firstRun) SetInt(GC::FirstTimePlayedKey, 1);
    Load(kMainMenuScene);
    Frames(1);
  }
  void Escape() {
    Input::InjectKey(Key::Escape);
    Frames(1);
  }
  // Brings the mode slide of this position to the front with the arrow button and selects it.
  void SelectMode(int position) {
    if (!Active("ModeSelectionPanel")) Click("MainMenuPanel/StartBtn");
    Frames(1);
    BringToFront("ModeSelectionPanel", MenuData::Get().modes.at(static_cast<size_t>(position)).name);
    Click("ModeSelectionPanel/modeSelectedBtn");
    Frames(1);
  }
  void OpenArenaSelection() { SelectMode(0); }
  // The carousel's front slide name.
  static std::string Front(std::string_view carousel) {
    GameObject* g = Find(carousel);
    Carousel* c = g ? g->GetComponent<Carousel>() : nullptr;
    GameObject* f = c ? c->front() : nullptr;
    return f ? f->name : "";
  }
  void BringToFront(std::string_view screen, const std::string& slide) {
    for (int i = 0; i < 8 && Front(std::string(screen) + "/" + carouselOf(screen)) != slide; ++i) {
      Click(std::string(screen) + "/NextBtn");
      Frames(20);
    }
    ASSERT_EQ(Front(std::string(screen) + "/" + carouselOf(screen)), slide);
  }
  static std::string carouselOf(std::string_view screen) {
    if (screen == "ModeSelectionPanel") return "ModeSlides";
    return screen == "TournamentPanel" ? "TournamentSlides" : "ArenaSlides";
  }
  static bool LogHas(const std::string& fragment) { return Log::Contains(fragment); }
};

}  // namespace rb::game::test
