// One battle frame (no drawing) with 10, 100 and 1,000 computer-driven cars fighting in an arena sized
// for them (the battle arena for 10, a large stress arena beyond), against the bare physics step of the
// same bodies, measured in the same run on the same scene: each iteration times one engine frame of
// 0.02 s (one physics step with every car's scan, agent and contacts, the registry, the routines and
// delayed calls) and then one physics step alone. The cars are the game's own templates, registered
// with the game's registry on the arena's waypoints, with health high enough that nobody dies.
// Budget: a 10-car frame under 0.3 ms; at 100 cars the frame at most twice the bare step ("ratio"):
// the game's own work (components, routines, scans, navigation) no more than the physics costs.
//
// Baseline (release, this machine, 15 cores shared with other builds, one thread; the spread is
// between runs):
//   cars              frame           bare step       ratio
//     10              0.009-0.010 ms  0.004-0.005 ms  2.0
//    100              0.11-0.23       0.05-0.12       1.9-2.1
//   1000              1.5-8.4         0.7-4.8         1.7-2.2
//   GamePlay scene    0.012 ms        0.005 ms        2.4   (player and nine opponents, interface included)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "BenchSupport.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/nav/Nav.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Ui.h"
#include "game/battle/GameController.h"
#include "game/battle/GameModeController.h"
#include "game/cars/AIManager.h"
#include "game/cars/AI_Controller.h"
#include "game/cars/CarTemplates.h"
#include "game/cars/HealthManager.h"
#include "game/content/CarsCatalog.h"
#include "game/hud/UiController.h"
#include "game/scenes/Scenes.h"
#include "game/state/GameConfiguration.h"

namespace rb::game {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kCarArea = 11.2f;  // arena area per car: 10 cars in the 14 x 8 battle arena

struct Arena {
  float w, h;
};

Arena ArenaFor(int cars) {
  const float w = std::sqrt(static_cast<float>(cars) * kCarArea * 16.0f / 9.0f);
  return {w, w * 9.0f / 16.0f};
}

// The stress arena: walls tagged "Wall", a waypoint grid with its four corners, the registry, the
// navigation mesh, and the cars on a grid, released as at the end of a countdown.
void BuildStressArena(Scene& s, int cars) {
  const Arena a = ArenaFor(cars);
  GameObject& walls = s.CreateObject("arenaCollider");
  walls.tag = "Wall";
  auto wall = [&](Vec2 at, Vec2 size) { walls.AddComponent<BoxCollider2D>(size).offset = at; };
  wall({0, a.h / 2 + 0.3f}, {a.w + 1.2f, 0.6f});
  wall({0, -a.h / 2 - 0.3f}, {a.w + 1.2f, 0.6f});
  wall({a.w / 2 + 0.3f, 0}, {0.6f, a.h});
  wall({-a.w / 2 - 0.3f, 0}, {0.6f, a.h});

  GameObject& layout = s.CreateObject("StressArena");
  auto& population = layout.AddComponent<GameModeController>();
  population.gameMode = GameMode::Arena;
  GameObject& points = s.CreateObject("SpawnPointsParent", &layout.transform());
  population.SpawnPointsParent = &points.transform();
  population.StartingPointsSize = 0;
  const int cols = 4, rows = 3;
  for (int i = 0; i < cols; ++i)
    for (int j = 0; j < rows; ++j) {
      GameObject& w = s.CreateObject("WayPoint", &points.transform());
      const float x = -a.w / 2 + (static_cast<float>(i) + 0.5f) * a.w / cols;
      const float y = -a.h / 2 + (static_cast<float>(j) + 0.5f) * a.h / rows;
      w.transform().setPosition({x, y});
      w.AddComponent<SpawnPoint>().CornerPoint = (i == 0 || i == cols - 1) && (j == 0 || j == rows - 1);
    }
  s.CreateObject("AIManager").AddComponent<AIManager>();

  GameObject& tmpl = BuildAiCarTemplate(s, 0);
  const int carCols = static_cast<int>(std::ceil(std::sqrt(cars * a.w / a.h)));
  const int carRows = (cars + carCols - 1) / carCols;
  for (int i = 0; i < cars; ++i) {
    const float x = -a.w / 2 + (static_cast<float>(i % carCols) + 0.5f) * a.w / static_cast<float>(carCols);
    const float y = -a.h / 2 + (static_cast<float>(i / carCols) + 0.5f) * a.h / static_cast<float>(carRows);
    GameObject& car = Instantiate(tmpl, Vec3{x, y, 0}, static_cast<float>((i * 137) % 360));
    car.name = Concat("Car", i);
    auto* health = car.GetComponent<HealthManager>();
    health->health = health->maxHealth = 1e9f;
  }
}

struct StressRun {
  Engine engine;
  Scene* scene = nullptr;

  explicit StressRun(int cars) {
    PlayerPrefs::UseInMemory();
    Random::InitState(7);
    engine.AddSystem(std::make_unique<PhysicsSystem>());
    const std::string name = Concat("BattleStress", cars);
    SceneManager::Register(name, 90, [cars](Scene& s) { BuildStressArena(s, cars); });
    SceneManager::LoadSceneNow(name);
    scene = &SceneManager::GetActiveScene();
    auto* population = GameObject::Find("StressArena")->GetComponent<GameModeController>();
    population->AddSpawnPointsArray();
    NavBuildInput input =
        NavBuildInput::FromColliders(GameObject::Find("arenaCollider")->transform(),
                                     NavAgentRadiusFor(CarsCatalog::Get().chassis.bodySize));
    scene->Service<NavMesh>().Build(input);
    AIManager::instance->Init(population->AllSpawnPoints);
    AIManager::instance->InitAllAIs();
    // Into the fight: the cars have met and the scans are spread over their half second.
    for (int i = 0; i < 150; ++i) engine.Frame(0.02);
  }
};

struct FrameTimes {
  double frameMs = 0, stepMs = 0;
};

// Each iteration: one engine frame of 0.02 s (timed for the benchmark), then the bare physics step.
FrameTimes MeasureFrames(benchmark::State& state, Engine& engine, PhysicsWorld& world) {
  double frameSeconds = 0, stepSeconds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    engine.Frame(0.02);
    auto t1 = Clock::now();
    world.Step(0.02f);
    auto t2 = Clock::now();
    frameSeconds += std::chrono::duration<double>(t1 - t0).count();
    stepSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  FrameTimes t{frameSeconds / n * 1e3, stepSeconds / n * 1e3};
  state.counters["frame_ms"] = t.frameMs;
  state.counters["bare_step_ms"] = t.stepMs;
  state.counters["ratio"] = t.stepMs > 0 ? t.frameMs / t.stepMs : 0;
  return t;
}

void BM_BattleFrame(benchmark::State& state) {
  const int cars = static_cast<int>(state.range(0));
  StressRun run(cars);
  PhysicsWorld& world = run.scene->Service<PhysicsWorld>();
  const FrameTimes t = MeasureFrames(state, run.engine, world);
  state.counters["cars"] = static_cast<double>(FindObjectsOfType<AI_Controller>().size());
  // How many of them are on the move: the frame measured is a fight, not a parking lot.
  int moving = 0;
  for (AI_Controller* car : FindObjectsOfType<AI_Controller>())
    if (auto* body = car->GetComponent<Rigidbody2D>(); body && body->velocity().magnitude() > 0.2f) ++moving;
  state.counters["moving"] = moving;
  // The figures of ./run bench's table.
  bench::Figures f(state);
  f.Row("", "ms").Value(t.frameMs).Baseline(t.stepMs);
  if (cars == 10) f.BudgetMax(0.3);
  if (cars == 100) f.BudgetRatio(2.0);
}

BENCHMARK(BM_BattleFrame)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->ArgName("cars")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The real battle scene, interface and all (but no drawing), in the fight of an arena level with the
// player's car and nine computer-driven cars, the most its start points hold.
void BM_GamePlaySceneFrame(benchmark::State& state) {
  PlayerPrefs::UseInMemory();
  Random::InitState(7);
  GameController::isGenericClassInit = false;
  Engine engine;
  engine.AddSystem(std::make_unique<InputSystem>(InputSystem::Options{.gamepads = false}));
  engine.AddSystem(std::make_unique<PhysicsSystem>());
  engine.AddSystem(std::make_unique<UiSystem>());
  RegisterGameScenes();
  GameConfiguration::SetIntegerKeyValue(GameConfiguration::SelectedModeKey, 0);
  GameConfiguration::SetIntegerKeyValue(GameConfiguration::SelectedArenaKey, 4);
  SceneManager::LoadSceneNow(kGamePlayScene);
  engine.RunFrames(2);
  GenericGamePlayClass* population = GameController::instance->ActivePopulation();
  population->minEnemies = population->maxEnemies = population->StartingPointsSize - 1;
  auto* player = GameController::instance->cuurentPlayerController->GetComponent<HealthManager>();
  player->health = player->maxHealth = 1e9f;
  for (int i = 0; i < 600 && !UiController::instance->OkBtn->IsInteractable(); ++i) engine.Frame(0.02);
  UiController::instance->OkBtn->Press();
  for (int i = 0; i < 50 * 20; ++i) engine.Frame(0.02);  // through the countdown into the fight
  // Nobody dies while it is measured: the first health update caps a drawn health at the maximum.
  for (AI_Controller* car : FindObjectsOfType<AI_Controller>()) {
    auto* health = car->GetComponent<HealthManager>();
    health->health = health->maxHealth = 1e9f;
  }
  // A keyboard player's frame: the focus ring shows (there is nothing to focus during the fight).
  if (state.range(0) == 1) {
    Input::InjectKey(Key::Down);
    engine.Frame(0.02);
  }
  PhysicsWorld& world = SceneManager::GetActiveScene().Service<PhysicsWorld>();
  const FrameTimes t = MeasureFrames(state, engine, world);
  state.counters["cars"] = static_cast<double>(FindObjectsOfType<AI_Controller>().size() + 1);
  bench::Figures f(state);
  f.Row("", "ms").Value(t.frameMs).Baseline(t.stepMs);
  f.BudgetMax(0.3);
}

BENCHMARK(BM_GamePlaySceneFrame)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("ring")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb::game

BENCHMARK_MAIN();
