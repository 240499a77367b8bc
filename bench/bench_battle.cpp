// One battle frame (no drawing) with 10, 100 and 1,000 computer-driven cars fighting in an arena sized
// for them (the battle arena for 10, a large stress arena beyond), against a bare Box2D mirror of the
// same bodies stepped once per frame beside it: what a bare program steering the same cars through
// Box2D would pay. Each frame times one engine frame of 0.02 s (one physics step with every car's scan,
// agent and contacts, the registry, the routines and delayed calls) without the mirror's work, and the
// mirror's step, which goes before the world's own step in one frame and after it in the next. The
// mirror takes the world's velocities each step and its poses only where the two have drifted apart
// ("placements" per step). Ratio of the medians. The cars are the game's own templates, registered with
// the game's registry on the arena's waypoints, with health high enough that nobody dies.
// Budgets: 10 cars at most 2.5 times the mirror, 100 cars 2.0 times, 1,000 cars 2.5 times; the
// GamePlay scene (the player, nine opponents and the whole interface) at most 3 times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "BareMirror.h"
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

class MirroredPhysics;

struct StressRun {
  Engine engine;
  Scene* scene = nullptr;
  MirroredPhysics* physics = nullptr;

  explicit StressRun(int cars);
};

// The physics of the engine (every loaded scene's world, once per fixed step) with the bare mirror of the
// active scene's world stepped beside it: synced just before the world's Box2D step, stepped before that
// step in one frame and after it in the next. What the mirror costs the frame is kept apart.
class MirroredPhysics final : public EngineSystem {
 public:
  void OnFixedStep(float dt) override {
    Engine* e = Engine::currentOrNull();
    if (!e) return;
    PhysicsWorld* measured = measuring ? SceneManager::GetActiveScene().FindService<PhysicsWorld>() : nullptr;
    const bool mirrorFirst = steps % 2 == 0;
    for (const auto& scene : e->loadedScenes()) {
      PhysicsWorld* world = scene->FindService<PhysicsWorld>();
      if (!world) continue;
      if (world != measured) {
        world->Step(dt);
        continue;
      }
      world->beforeBox2dStep = [&](const b2World& w) {
        const auto t0 = Clock::now();
        mirror.Sync(w);
        placements += mirror.placements;
        if (mirrorFirst) stepMirror(dt);
        excluded += std::chrono::duration<double>(Clock::now() - t0).count();
      };
      world->Step(dt);
      world->beforeBox2dStep = nullptr;
      if (!mirrorFirst) {
        const auto t0 = Clock::now();
        stepMirror(dt);
        excluded += std::chrono::duration<double>(Clock::now() - t0).count();
      }
      ++steps;
    }
  }
  bool measuring = false;
  int steps = 0;
  long long placements = 0;
  double excluded = 0;  // seconds of mirror work in the frames so far
  std::vector<double> mirrorSeconds;
  bench::BareMirror mirror{0.01f, 0.5f};

 private:
  void stepMirror(float dt) {
    const auto t0 = Clock::now();
    mirror.Step(dt);
    mirrorSeconds.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
  }
};

struct FrameTimes {
  double frameMs = 0, mirrorMs = 0;
};

// Each iteration: one engine frame of 0.02 s, timed without the mirror's work, and the mirror's step.
FrameTimes MeasureFrames(benchmark::State& state, Engine& engine, MirroredPhysics& physics) {
  physics.measuring = true;
  std::vector<double> frames;
  for (auto _ : state) {
    const double before = physics.excluded;
    const auto t0 = Clock::now();
    engine.Frame(0.02);
    const double frame =
        std::chrono::duration<double>(Clock::now() - t0).count() - (physics.excluded - before);
    frames.push_back(frame);
    state.SetIterationTime(frame);
  }
  physics.measuring = false;
  FrameTimes t{bench::Median(frames) * 1e3, bench::Median(physics.mirrorSeconds) * 1e3};
  state.counters["placements_per_step"] =
      static_cast<double>(physics.placements) / std::max(1, physics.steps);
  return t;
}

StressRun::StressRun(int cars) {
  PlayerPrefs::UseInMemory();
  Random::InitState(7);
  physics = &engine.AddSystem(std::make_unique<MirroredPhysics>());
  const std::string name = Concat("BattleStress", cars);
  SceneManager::Register(name, 90, [cars](Scene& s) { BuildStressArena(s, cars); });
  SceneManager::LoadSceneNow(name);
  scene = &SceneManager::GetActiveScene();
  auto* population = GameObject::Find("StressArena")->GetComponent<GameModeController>();
  population->AddSpawnPointsArray();
  NavBuildInput input = NavBuildInput::FromColliders(GameObject::Find("arenaCollider")->transform(),
                                                     NavAgentRadiusFor(CarsCatalog::Get().chassis.bodySize));
  scene->Service<NavMesh>().Build(input);
  AIManager::instance->Init(population->AllSpawnPoints);
  AIManager::instance->InitAllAIs();
  // Into the fight: the cars have met and the scans are spread over their half second.
  for (int i = 0; i < 150; ++i) engine.Frame(0.02);
}

void BM_BattleFrame(benchmark::State& state) {
  const int cars = static_cast<int>(state.range(0));
  StressRun run(cars);
  const FrameTimes t = MeasureFrames(state, run.engine, *run.physics);
  state.counters["cars"] = static_cast<double>(FindObjectsOfType<AI_Controller>().size());
  // How many of them are on the move: the frame measured is a fight, not a parking lot.
  int moving = 0;
  for (AI_Controller* car : FindObjectsOfType<AI_Controller>())
    if (auto* body = car->GetComponent<Rigidbody2D>(); body && body->velocity().magnitude() > 0.2f) ++moving;
  state.counters["moving"] = moving;
  // The figures of ./run bench's table.
  bench::Figures f(state);
  f.Row("", "ms").Value(t.frameMs).Baseline(t.mirrorMs).BudgetRatio(cars == 100 ? 2.0 : 2.5);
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
  auto& physics = engine.AddSystem(std::make_unique<MirroredPhysics>());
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
  const FrameTimes t = MeasureFrames(state, engine, physics);
  state.counters["cars"] = static_cast<double>(FindObjectsOfType<AI_Controller>().size() + 1);
  bench::Figures(state).Row("", "ms").Value(t.frameMs).Baseline(t.mirrorMs).BudgetRatio(3.0);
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
