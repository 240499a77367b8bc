// The physics step of N car-shaped bodies (a 1.0 x 0.6 body and a bumper child, velocity set every
// step, the way cars are driven) in a walled arena sized for them, against a bare Box2D world holding
// the same bodies, stepped directly in the same run. Both worlds are stepped in turn, so they see the
// same machine state. Budget: the engine's step at most 1.2 times the bare one ("ratio").
//
// BM_BattlePhysicsStep does the same for a battle of the game's own car templates (their colliders,
// bumpers and sensors, their components answering the contacts) driven by the game's computer-driven
// cars: each physics step of the running battle is timed, and a bare Box2D copy of the same bodies
// and shapes, given the same poses and velocities just before, is stepped beside it.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>

#include "BareMirror.h"
#include "BenchSupport.h"
#include "StressArena.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace rb {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float kSpeed = 3.0f;
constexpr float kCarArea = 11.2f;  // arena area per car: 10 cars in 14 x 8, like a battle arena

struct Arena {
  float w, h;
};

Arena ArenaFor(int cars) {
  float w = std::sqrt(static_cast<float>(cars) * kCarArea * 16.0f / 9.0f);
  return {w, w * 9.0f / 16.0f};
}

// Counts the contact callbacks a car receives, as game code would.
class HitCounter final : public Component {
  RB_COMPONENT(HitCounter)
 public:
  int hits = 0;
  void OnCollisionEnter2D(const Collision2D&) override { ++hits; }
};

struct Spawn {
  Vec2 at;
  float degrees;
};

std::vector<Spawn> Spawns(int cars, Arena a, std::mt19937& rng) {
  std::vector<Spawn> out;
  int cols = static_cast<int>(std::ceil(std::sqrt(cars * a.w / a.h)));
  int rows = (cars + cols - 1) / cols;
  std::uniform_real_distribution<float> angle(0, 360);
  for (int i = 0; i < cars; ++i) {
    float x = -a.w / 2 + (static_cast<float>(i % cols) + 0.5f) * a.w / static_cast<float>(cols);
    float y = -a.h / 2 + (static_cast<float>(i / cols) + 0.5f) * a.h / static_cast<float>(rows);
    out.push_back({{x, y}, angle(rng)});
  }
  return out;
}

const b2Vec2 kShell[4] = {{-0.5f, -0.3f}, {0.5f, -0.3f}, {0.5f, 0.3f}, {-0.5f, 0.3f}};
const b2Vec2 kBumper[4] = {{0.45f, -0.3f}, {0.55f, -0.3f}, {0.55f, 0.3f}, {0.45f, 0.3f}};

// The bare world: what the engine's world holds, built with Box2D calls only, and a listener counting
// the cars' begun contacts as HitCounter does.
struct BareWorld {
  struct Hits final : b2ContactListener {
    int hits = 0;
    void BeginContact(b2Contact* c) override {
      if (!c->GetFixtureA()->IsSensor() && !c->GetFixtureB()->IsSensor()) ++hits;
    }
  } listener;
  b2World world{b2Vec2(0, 0)};
  std::vector<b2Body*> cars;

  BareWorld(Arena a, const std::vector<Spawn>& spawns) {
    world.SetContactListener(&listener);
    world.SetContinuousPhysics(false);
    for (const auto& wall : Walls(a)) {
      b2BodyDef def;
      def.position.Set(wall.first.x, wall.first.y);
      b2Body* b = world.CreateBody(&def);
      b2PolygonShape box;
      box.SetAsBox(wall.second.x / 2, wall.second.y / 2);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.friction = 0.4f;
      b->CreateFixture(&fd);
    }
    for (const auto& s : spawns) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(s.at.x, s.at.y);
      def.angle = s.degrees * kDeg2Rad;
      def.fixedRotation = true;
      def.angularDamping = 0.05f;
      b2Body* b = world.CreateBody(&def);
      for (const b2Vec2* pts : {kShell, kBumper}) {
        b2PolygonShape poly;
        poly.Set(pts, 4);
        b2FixtureDef fd;
        fd.shape = &poly;
        fd.density = 1;
        fd.friction = 0.4f;
        b->CreateFixture(&fd);
      }
      b2MassData md;
      b->GetMassData(&md);
      md.I *= 1.0f / md.mass;
      md.mass = 1;
      b->SetMassData(&md);
      cars.push_back(b);
    }
  }

  // Four walls 1 unit thick around the arena's interior.
  static std::vector<std::pair<Vec2, Vec2>> Walls(Arena a) {
    return {{{0, a.h / 2 + 0.5f}, {a.w + 2, 1}},
            {{0, -a.h / 2 - 0.5f}, {a.w + 2, 1}},
            {{a.w / 2 + 0.5f, 0}, {1, a.h}},
            {{-a.w / 2 - 0.5f, 0}, {1, a.h}}};
  }
};

struct EngineWorld {
  Engine engine;
  std::vector<Rigidbody2D*> cars;
  PhysicsWorld* world = nullptr;

  EngineWorld(Arena a, const std::vector<Spawn>& spawns) {
    SceneManager::Register("BenchArena", 97, [&](Scene& s) {
      for (const auto& wall : BareWorld::Walls(a)) {
        auto& g = s.CreateObject("Wall");
        g.tag = "Wall";
        g.transform().setPosition(wall.first);
        g.AddComponent<BoxCollider2D>(wall.second);
      }
      for (const auto& sp : spawns) {
        auto& car = s.CreateObject("Car");
        car.tag = "Player";
        car.transform().setPosition(sp.at);
        car.transform().setRotation(sp.degrees);
        auto& body = car.AddComponent<Rigidbody2D>();
        body.freezeRotation = true;
        car.AddComponent<BoxCollider2D>(Vec2{1.0f, 0.6f});
        car.AddComponent<HitCounter>();
        auto& bumper = s.CreateObject("Bumper", &car.transform());
        bumper.tag = "FrontBumper";
        bumper.transform().setLocalPosition({0.5f, 0});
        bumper.AddComponent<BoxCollider2D>(Vec2{0.1f, 0.6f});
        cars.push_back(&body);
      }
    });
    SceneManager::LoadSceneNow("BenchArena");
    world = &SceneManager::GetActiveScene().Service<PhysicsWorld>();
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool packed = state.range(1) != 0;
  Arena arena = packed ? Arena{40, 24} : ArenaFor(n);
  std::mt19937 rng(7);
  auto spawns = Spawns(n, arena, rng);
  EngineWorld ours(arena, spawns);
  BareWorld bare(arena, spawns);

  std::vector<Vec2> heading(static_cast<size_t>(n));
  std::uniform_real_distribution<float> angle(0, 2 * kPi);
  auto steer = [&](int step) {
    for (size_t i = 0; i < heading.size(); ++i) {
      if ((step + static_cast<int>(i)) % 100 == 0) {
        float a = angle(rng);
        heading[i] = {std::cos(a) * kSpeed, std::sin(a) * kSpeed};
      }
    }
  };
  auto stepOurs = [&] {
    for (size_t i = 0; i < heading.size(); ++i) ours.cars[i]->setVelocity(heading[i]);
    ours.world->Step(0.02f);
  };
  auto stepBare = [&] {
    for (size_t i = 0; i < heading.size(); ++i) bare.cars[i]->SetLinearVelocity({heading[i].x, heading[i].y});
    bare.world.Step(0.02f, 8, 3);
  };
  int step = 0;
  for (; step < 100; ++step) {  // let the cars spread out and meet
    steer(step);
    stepOurs();
    stepBare();
  }
  std::vector<double> oursTimes, bareTimes;
  auto timed = [](auto&& fn) {
    auto t0 = Clock::now();
    fn();
    return std::chrono::duration<double>(Clock::now() - t0).count();
  };
  for (auto _ : state) {
    steer(step);
    // Each goes first every other step, so neither always finds the caches the other left.
    double a = 0, b = 0;
    if (step++ % 2) {
      a = timed(stepOurs);
      b = timed(stepBare);
    } else {
      b = timed(stepBare);
      a = timed(stepOurs);
    }
    oursTimes.push_back(a);
    bareTimes.push_back(b);
    state.SetIterationTime(a);
  }
  // Medians: a shared machine preempts single steps now and then.
  const double oursMedian = bench::Median(oursTimes), bareMedian = bench::Median(bareTimes);
  state.counters["cars"] = n;
  bench::Figures(state).Row("", "us").Value(oursMedian * 1e6).Baseline(bareMedian * 1e6).BudgetRatio(1.2);
  state.counters["contacts"] = ours.world->box2d().GetContactCount();
}
BENCHMARK(BM_PhysicsStep)
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({1000, 1})  // 1,000 packed into a 40 x 24 arena: a pile-up
    ->ArgNames({"cars", "packed"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The two measured steps, kept out of line so that a profiler can count each on its own
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*measured::*').
namespace measured {
[[gnu::noinline]] void EngineStep(PhysicsWorld& world, float dt) { world.Step(dt); }
[[gnu::noinline]] void BareStep(bench::BareMirror& bare, float dt) { bare.Step(dt); }
}  // namespace measured

template <class F>
double Timed(F&& fn) {
  const auto t0 = Clock::now();
  fn();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Steps the scene's world as the engine's physics system does, timing it against the bare copy.
class MeasuredPhysics final : public EngineSystem {
 public:
  void OnFixedStep(float dt) override {
    PhysicsWorld* world = SceneManager::GetActiveScene().FindService<PhysicsWorld>();
    if (!world) return;
    if (!measuring) {
      world->Step(dt);
      return;
    }
    // The copy takes the world's state once the engine has put its bodies' poses, velocities and turns
    // into Box2D, just before Box2D steps: both then step the same bodies from the same state. The
    // copying and a bare step made inside the hook are not the engine's time.
    const bool bareFirst = steps++ % 2 == 0;  // each goes first every other step, for the caches' sake
    double inHook = 0;
    world->beforeBox2dStep = [&](const b2World& w) {
      const auto t0 = Clock::now();
      bare.Sync(w);
      if (bareFirst) bareTimes.push_back(Timed([&] { measured::BareStep(bare, dt); }));
      inHook = std::chrono::duration<double>(Clock::now() - t0).count();
    };
    oursTimes.push_back(Timed([&] { measured::EngineStep(*world, dt); }) - inHook);
    world->beforeBox2dStep = nullptr;
    if (!bareFirst) bareTimes.push_back(Timed([&] { measured::BareStep(bare, dt); }));
  }
  bool measuring = false;
  int steps = 0;
  bench::BareMirror bare;  // every difference copied: the same state as the world, step by step
  std::vector<double> oursTimes, bareTimes;
};

void BM_BattlePhysicsStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine engine;
  auto& physics = engine.AddSystem(std::make_unique<MeasuredPhysics>());
  bench::StressArena arena(engine, n);
  physics.measuring = true;
  for (auto _ : state) {
    const size_t before = physics.oursTimes.size();
    engine.Frame(0.02);  // one physics step with the cars' brains around it
    state.SetIterationTime(physics.oursTimes.size() > before ? physics.oursTimes.back() : 0.0);
  }
  const double oursMedian = bench::Median(physics.oursTimes), bareMedian = bench::Median(physics.bareTimes);
  state.counters["cars"] = n;
  state.counters["contacts"] =
      SceneManager::GetActiveScene().Service<PhysicsWorld>().box2d().GetContactCount();
  state.counters["bare_contacts"] = physics.bare.world().GetContactCount();
  state.counters["placements"] = physics.bare.placements;
  bench::Figures(state).Row("", "us").Value(oursMedian * 1e6).Baseline(bareMedian * 1e6).BudgetRatio(1.2);
}
BENCHMARK(BM_BattlePhysicsStep)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->ArgName("cars")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
