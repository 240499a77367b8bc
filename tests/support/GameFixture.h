// The game's test fixture: a fresh engine with the systems of a real run (input, physics, interface,
// headless render, muted audio on the dummy driver), an empty in-memory preference store, fresh data
// assets, the game's registered scenes and a seeded generator. Helpers load a scene, step game time,
// click buttons through the pointer routing (the path of automation's `click`), read texts and find
// objects by name or path suffix.
//
//   class BattleTest : public rb::game::test::GameFixture {};
//   TEST_F(BattleTest, Something) {
//     SetInt(GC::SelectedModeKey, 0);
//     LoadScene("GamePlay");
//     Seconds(3.5);
//     Click("OkBtn");
//     EXPECT_EQ(TextOf("WarningTxt"), "GET READY FOR YOUR NEXT BATTLE");
//   }
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "game/LaunchOptions.h"
#include "game/battle/GameController.h"
#include "game/scenes/Scenes.h"
#include "game/state/GameConfiguration.h"
#include "support/AdsTestSupport.h"
#include "support/MixCapture.h"

namespace rb::game::test {

using GC = GameConfiguration;

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::ClearHistory();
    Notices::Clear();
    Random::InitState(seed());
    PlayerPrefs::UseInMemory();
    Platform::SetHeadless(true);
    Platform::ResetQuit();
    SetLaunchOptions(launchOptions());
    // Data assets and class-level state live for the process; each test starts a fresh "run".
    DataAssets::Clear();
    GameController::isGenericClassInit = false;
    Input::Reset();
    engine = std::make_unique<Engine>();
    engine->AddSystem(std::make_unique<InputSystem>(InputSystem::Options{.gamepads = gamepads()}));
    engine->AddSystem(std::make_unique<PhysicsSystem>());
    engine->AddSystem(std::make_unique<UiSystem>());
    render = &engine->AddSystem(std::make_unique<RenderSystem>(renderOptions()));
    if (audible()) {
      disk = std::make_unique<rb::test::DiskAudio>();
      Audio::SetMuted(false);
    } else {
      Audio::SetMuted(true);
    }
    engine->AddSystem(std::make_unique<AudioSystem>());
    if (audible()) Audio::SetLockstep(true);
    RegisterGameScenes();
    ResetAdsForTest(adsFill());
  }
  void TearDown() override {
    engine.reset();
    disk.reset();
    Input::Reset();
    PlayerPrefs::Close();
    DataAssets::Clear();
    SetLaunchOptions({});
  }
  virtual std::uint64_t seed() { return 12345; }
  // Whether the test hears the mix: SDL's disk driver locked to the engine's clock instead of the
  // muted dummy device, so Audio::StartCapture records what a player would hear (MixCapture.h).
  virtual bool audible() { return false; }
  // Whether the ad networks fill their loads in this test (only the ads tests want them to).
  virtual bool adsFill() { return false; }
  virtual LaunchOptions launchOptions() {
    LaunchOptions o;
    o.headless = true;
    return o;
  }
  // Whether the run opens game controllers (the gamepad tests plug in a virtual one).
  virtual bool gamepads() { return false; }
  virtual int screenWidth() { return 1280; }
  virtual int screenHeight() { return 720; }
  virtual RenderSystem::Options renderOptions() {
    RenderSystem::Options o;
    o.headless = true;
    o.width = screenWidth();
    o.height = screenHeight();
    return o;
  }

  // Loads at once (the scene's objects wake before this returns; their first frame is the next one).
  void LoadScene(std::string_view scene) { SceneManager::LoadSceneNow(scene); }
  std::string SceneName() const { return SceneManager::GetActiveScene().name(); }
  void Frames(int n) { engine->RunFrames(n); }
  // Whole 1/60 s frames of unscaled time (game time stands still while the time scale is 0).
  void Seconds(double s) { engine->RunSeconds(s); }
  // Frames until the game clock (scaled time) has moved by `s`; stops after `maxFrames` frames.
  void GameSeconds(double s, int maxFrames = 100000) {
    const double until = Time::time() + s - 1e-9;
    for (int i = 0; i < maxFrames && Time::time() < until; ++i) engine->RunFrames(1);
  }
  // Steps frames until the predicate holds; false when it did not within `seconds` of unscaled time.
  template <class Pred>
  bool StepUntil(Pred pred, double seconds) {
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) {
      if (pred()) return true;
      engine->RunFrames(1);
    }
    return pred();
  }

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
  // The named object's component of type T, or nullptr.
  template <class T>
  static T* ComponentOf(std::string_view name) {
    GameObject* g = GameObject::Find(name);
    return g ? g->GetComponent<T>() : nullptr;
  }

  // A key pressed and let go, as the keyboard would, seen by the next frame.
  void Press(Key k, int frames = 1) {
    Input::InjectKey(k);
    Frames(frames);
  }
  // The keyboard's focus against what is in front now, by name ("" when none).
  static std::string Focused() {
    GameObject* g = ui::Focused();
    return g ? g->name : "";
  }

  static int Int(const std::string& key) { return GC::GetIntegerKeyValue(key); }
  static void SetInt(const std::string& key, int v) { GC::SetIntegerKeyValue(key, v); }
  static std::string Str(const std::string& key) { return GC::GetStringKeyValue(key); }
  static void SetStr(const std::string& key, const std::string& v) { GC::SetStringKeyValue(key, v); }

  std::unique_ptr<rb::test::DiskAudio> disk;  // before the engine: the device is opened on it
  std::unique_ptr<Engine> engine;
  RenderSystem* render = nullptr;
};

}  // namespace rb::game::test
