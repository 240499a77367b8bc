// The menus' and sound manager's test fixture: a fresh engine with the input, interface, headless
// render and audio (dummy driver, muted) systems, an empty in-memory preference store and the game's
// registered scenes. Helpers load a scene, step game seconds, click buttons through the pointer routing
// (the path of automation's `click`) and read texts and channels.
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
#include "game/menus/MenuData.h"
#include "game/scenes/Scenes.h"
#include "game/state/GameConfiguration.h"

namespace rb::game::test {

using GC = GameConfiguration;

class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::ClearHistory();
    Random::InitState(12345);
    PlayerPrefs::UseInMemory();
    Platform::SetHeadless(true);
    Platform::ResetQuit();
    SetLaunchOptions(launchOptions());
    engine = std::make_unique<Engine>();
    engine->AddSystem(std::make_unique<InputSystem>(InputSystem::Options{.gamepads = false}));
    engine->AddSystem(std::make_unique<UiSystem>());
    RenderSystem::Options ro;
    ro.headless = true;
    ro.width = screenWidth();
    ro.height = screenHeight();
    engine->AddSystem(std::make_unique<RenderSystem>(ro));
    Audio::SetMuted(true);
    engine->AddSystem(std::make_unique<AudioSystem>());
    RegisterGameScenes();
  }
  void TearDown() override {
    engine.reset();
    PlayerPrefs::Close();
    SetLaunchOptions({});
  }
  virtual LaunchOptions launchOptions() {
    LaunchOptions o;
    o.headless = true;
    return o;
  }
  virtual int screenWidth() { return 1280; }
  virtual int screenHeight() { return 720; }

  void Load(std::string_view scene) { SceneManager::LoadSceneNow(scene); }
  std::string SceneName() const { return SceneManager::GetActiveScene().name(); }
  void Frames(int n) { engine->RunFrames(n); }
  void Seconds(double s) { engine->RunSeconds(s); }

  // A click through the pointer routing; fails the test with the reason when it cannot land.
  void Click(std::string_view name) {
    ClickResult r = ui::PressButton(name);
    ASSERT_TRUE(r.ok) << "click " << name << ": " << r.error;
  }
  ClickResult TryClick(std::string_view name) { return ui::PressButton(name); }

  static GameObject* Find(std::string_view name) { return GameObject::Find(name); }
  static bool Active(std::string_view name) {
    GameObject* g = GameObject::Find(name);
    return g && g->activeInHierarchy();
  }
  // The text of the Text on the named object (or on its first child that has one).
  static std::string TextOf(std::string_view name) {
    GameObject* g = GameObject::Find(name);
    if (!g) return "<no object " + std::string(name) + ">";
    Text* t = g->GetComponentInChildren<Text>(true);
    return t ? t->text : "<no text on " + std::string(name) + ">";
  }

  static int Int(const std::string& key) { return GC::GetIntegerKeyValue(key); }
  static void SetInt(const std::string& key, int v) { GC::SetIntegerKeyValue(key, v); }
  static std::string Str(const std::string& key) { return GC::GetStringKeyValue(key); }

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

  std::unique_ptr<Engine> engine;
};

}  // namespace rb::game::test

namespace rb::game::test {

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
    return screen == "ModeSelectionPanel" ? "ModeSlides" : "ArenaSlides";
  }
  static bool LogHas(const std::string& fragment) { return Log::Contains(fragment); }
};

}  // namespace rb::game::test
