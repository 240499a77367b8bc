// The game as a headless run builds it (input, physics, interface, headless render, muted audio, an
// in-memory store, the registered scenes, a seed), or in a real window, for the suites that measure
// whole scenes: the battle scene brought to its fight, the menus, autoplay. A battle can be held open:
// every car's health made endless, and the player's car steered at the nearest opponent through the
// input axes, as the touch stick would.
//
//   GameRun run;
//   if (!run.StartBattle(9)) ...;   // the arena mode with nine opponents, cars released
//   run.Frame();                     // one 1/60 s frame, with the player's stick set before it
//
//   XServer::UseForThisProcess();
//   GameRun windowed(GameRunOptions::Windowed().Cache(dir));   // frames drawn and shown as in play
#pragma once

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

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
#include "game/battle/GenericGamePlayClass.h"
#include "game/cars/AIManager.h"
#include "game/cars/AI_Controller.h"
#include "game/cars/HealthManager.h"
#include "game/cars/PlayerController.h"
#include "game/scenes/Scenes.h"
#include "game/state/GameConfiguration.h"

namespace rb::bench {

struct GameRunOptions {
  std::uint64_t seed = 7;
  bool windowed = false;  // a window on the X server of $DISPLAY (see XServer), drawn every frame
  bool vsync = false;     // windowed: frames paced by the display
  // windowed: the renderer (Auto: the game's own choice for this display)
  WindowRenderer renderer = WindowRenderer::Auto;
  bool autoplay = false;    // the built-in driver plays through menus and battles
  std::string rasterCache;  // the raster cache folder; empty: none
  int width = 1280, height = 720;

  // A window, or headless; under RAMBASH_BENCH_SMOKE a small one, since only the run matters there.
  static GameRunOptions Windowed(bool on = true) {
    GameRunOptions o;
    o.windowed = on;
    if (on && std::getenv("RAMBASH_BENCH_SMOKE")) o.width = 320, o.height = 180;
    return o;
  }
  GameRunOptions& Cache(std::string folder) {
    rasterCache = std::move(folder);
    return *this;
  }
  GameRunOptions& Renderer(WindowRenderer r) {
    renderer = r;
    return *this;
  }
  GameRunOptions& Autoplay() {
    autoplay = true;
    return *this;
  }
};

class GameRun {
 public:
  explicit GameRun(std::uint64_t seed = 7) : GameRun(seeded(seed)) {}
  explicit GameRun(const GameRunOptions& options) {
    const std::uint64_t seed = options.seed;
    if (!options.windowed && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    // As `--log-level error`: the battle's info lines would only flood the benchmark's output.
    Log::SetConsoleLevel(LogLevel::Error);
    Log::SetBufferEnabled(false);
    Random::InitState(seed);
    PlayerPrefs::UseInMemory();
    Platform::SetHeadless(!options.windowed);
    game::LaunchOptions o;
    o.headless = !options.windowed;
    o.autoplay = options.autoplay;
    game::SetLaunchOptions(o);
    DataAssets::Clear();
    game::GameController::isGenericClassInit = false;
    Input::Reset();
    engine = std::make_unique<Engine>();
    engine->AddSystem(std::make_unique<InputSystem>(InputSystem::Options{.gamepads = false}));
    engine->AddSystem(std::make_unique<PhysicsSystem>());
    engine->AddSystem(std::make_unique<UiSystem>());
    RenderSystem::Options ro;
    ro.headless = !options.windowed;
    ro.width = options.width;
    ro.height = options.height;
    ro.vsync = options.vsync;
    ro.renderer = options.renderer;
    ro.rasterCacheFolder = options.rasterCache;
    render = &engine->AddSystem(std::make_unique<RenderSystem>(ro));
    Audio::SetMuted(true);
    engine->AddSystem(std::make_unique<AudioSystem>());
    game::RegisterGameScenes();
  }
  ~GameRun() {
    engine.reset();
    Input::Reset();
    PlayerPrefs::Close();
    DataAssets::Clear();
    game::SetLaunchOptions({});
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  void Frame() {
    if (steer_) Steer();
    engine->Frame(Engine::kHeadlessFrame);
  }
  void Seconds(double s) {
    for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i) Frame();
  }

  // Headless: the offscreen target made now, so that the scenes loaded after it prepare their rasters
  // as a window's do (a headless run otherwise makes it at its first picture).
  void PrepareTarget() { render->DrawFrame(); }

  // The arena mode's battle scene, loaded (and its rasters prepared, when there is a target).
  void LoadBattle() {
    using GC = game::GameConfiguration;
    GC::SetIntegerKeyValue(GC::SelectedModeKey, 0);
    GC::SetIntegerKeyValue(GC::SelectedArenaKey, 1);
    SceneManager::LoadSceneNow("GamePlay");
  }

  // The arena mode's battle with `opponents` computer-driven cars, from the scene load through the
  // objective panel's OK and the countdown to the release of the cars, every car's health endless.
  bool StartBattle(int opponents) {
    LoadBattle();
    return StartFight(opponents);
  }
  // The same from a loaded battle scene.
  bool StartFight(int opponents) {
    auto okReady = [] {
      auto* ui = GameObject::Find("UiController/OkBtn");
      auto* button = ui ? ui->GetComponent<Button>() : nullptr;
      return button && ui->activeInHierarchy() && button->IsInteractable();
    };
    for (int i = 0; i < 12 * 60 && !okReady(); ++i) Frame();
    game::GameController* gc = game::GameController::instance.get();
    game::GenericGamePlayClass* population = gc ? gc->ActivePopulation() : nullptr;
    if (!okReady() || !population) return false;
    population->minEnemies = population->maxEnemies = opponents;
    if (!ui::PressButton("UiController/OkBtn").ok) return false;
    // The countdown, then the cars are let go.
    const double until = Time::time() + 13.1;
    for (int i = 0; i < 60 * 60 && Time::time() < until; ++i) Frame();
    MakeEndless();
    steer_ = true;
    return Opponents() == opponents;
  }

  static int Opponents() { return static_cast<int>(FindObjectsOfType<game::AI_Controller>().size()); }

  // Nobody dies, so the fight goes on for as long as it is measured.
  static void MakeEndless() {
    for (game::HealthManager* h : FindObjectsOfType<game::HealthManager>()) h->health = h->maxHealth = 1e9f;
  }

  std::unique_ptr<Engine> engine;
  RenderSystem* render = nullptr;

 private:
  // At the nearest opponent, in the stick's eight directions.
  static void Steer() {
    game::GameController* gc = game::GameController::instance.get();
    game::PlayerController* player = gc ? gc->Player() : nullptr;
    game::AIManager* ai = game::AIManager::instance.get();
    if (!player || !ai) return;
    const Vec2 me = player->transform().position().xy();
    Vec2 aim = me;
    float best = INFINITY;
    for (const auto& c : ai->Ai_s)
      if (c) {
        const Vec2 p = c->transform().position().xy();
        if (const float d = Vec2::Distance(me, p); d < best) best = d, aim = p;
      }
    const Vec2 d = aim - me;
    if (best == INFINITY || d.magnitude() < 1e-3f) {
      Input::SetAutomationAxes(0, 0);
      return;
    }
    const float a = std::round(std::atan2(d.y, d.x) / (kPi / 4)) * (kPi / 4);
    Input::SetAutomationAxes(std::round(std::cos(a)), std::round(std::sin(a)));
  }
  static GameRunOptions seeded(std::uint64_t seed) {
    GameRunOptions o;
    o.seed = seed;
    return o;
  }
  bool steer_ = false;
};

}  // namespace rb::bench
