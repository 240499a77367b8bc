// A walled test arena with real physics and the cars as their templates build them: the tests place
// cars, drive them (the player's through its virtual axes, others by their bodies' velocity), step the
// engine one physics step per frame and read what the components did.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/cars/AI_Controller.h"
#include "game/cars/CarTemplates.h"
#include "game/cars/PlayerController.h"
#include "game/cars/PowerUpsController.h"
#include "game/garage/CarsData.h"
#include "game/state/GameConfiguration.h"
#include "support/EngineFixture.h"

namespace rb::game::test {

// Drives a car's body straight along its heading (or a given direction) every physics step until it
// touches something, like a car that rams; then it lets physics and the car's own logic take over.
class RamDriver : public Component {
  RB_COMPONENT(RamDriver)
 public:
  Vec2 direction{1, 0};
  float speed = 3;
  bool touched = false;
  void FixedUpdate() override {
    if (touched) return;
    if (auto* body = GetComponent<Rigidbody2D>()) body->setVelocity(direction.normalized() * speed);
  }
  void OnCollisionEnter2D(const Collision2D&) override { touched = true; }
};

// Added to a car after its own components: records the velocity the car set in this physics step,
// before the step's drag acts on it.
class VelocityProbe : public Component {
  RB_COMPONENT(VelocityProbe)
 public:
  Vec2 set;
  void FixedUpdate() override {
    if (auto* body = GetComponent<Rigidbody2D>()) set = body->velocity();
  }
};

// Records the tags of the objects a car touched (both of its colliders report to its root).
class ContactLog : public Component {
  RB_COMPONENT(ContactLog)
 public:
  std::vector<std::string> tags;
  void OnCollisionEnter2D(const Collision2D& c) override { tags.push_back(c.gameObject().tag); }
  bool saw(const std::string& tag) const { return std::find(tags.begin(), tags.end(), tag) != tags.end(); }
};

class CarsTest : public rb::test::EngineTest {
 protected:
  static constexpr double kStep = 0.02;  // one frame = one physics step

  void SetUp() override {
    EngineTest::SetUp();
    DataAssets::Clear();
    PlayerPrefs::UseInMemory();
    GameConfiguration::SetStringKeyValue(GameConfiguration::UserNameKey, "Tester");
    Input::ClearAutomationAxes();
    engine.AddSystem(std::make_unique<PhysicsSystem>());
  }
  void TearDown() override {
    Input::ClearAutomationAxes();
    DataAssets::Clear();
  }

  // A 14 x 8 arena closed by walls tagged "Wall", with every car, pickup and effect template.
  Scene& BuildArena(const std::function<void(Scene&)>& more = {}) {
    return BuildScene([this, more](Scene& s) {
      playerTemplates = BuildPlayerCarTemplates(s);
      aiTemplates = BuildAiCarTemplates(s);
      pickupTemplates = BuildPowerUpTemplates(s);
      struct Wall {
        Vec2 at, size;
      };
      for (const Wall& w : {Wall{{0, 4.25f}, {15, 0.5f}}, Wall{{0, -4.25f}, {15, 0.5f}},
                            Wall{{7.25f, 0}, {0.5f, 9}}, Wall{{-7.25f, 0}, {0.5f, 9}}}) {
        GameObject& wall = s.CreateObject("Wall");
        wall.tag = tags::Wall;
        wall.transform().setPosition(w.at);
        wall.AddComponent<BoxCollider2D>(w.size);
      }
      if (more) more(s);
    });
  }

  // The player's car of a garage position, placed and released like at the end of the countdown.
  PlayerController& SpawnPlayer(int garageIndex, Vec2 at, float rotation = 0, bool release = true) {
    GameObject& car = Instantiate(*playerTemplates.at(static_cast<size_t>(garageIndex)), Vec3(at), rotation);
    auto& pc = *car.GetComponent<PlayerController>();
    Step();  // its first frame: upgrades and visible parts
    if (release) {
      pc.Init();
      pc.canMove = true;
    }
    return pc;
  }
  AI_Controller& SpawnAi(int look, Vec2 at, float rotation = 0) {
    GameObject& car = Instantiate(*aiTemplates.at(static_cast<size_t>(look)), Vec3(at), rotation);
    return *car.GetComponent<AI_Controller>();
  }
  GameObject& SpawnPickup(PowerType type, Vec2 at) {
    return Instantiate(*pickupTemplates.at(static_cast<size_t>(type) - 1), Vec3(at), 0);
  }

  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(kStep);
  }
  // Steps until `done` holds (true) or `seconds` of frames have passed (false).
  bool StepUntil(const std::function<bool()>& done, double seconds = 5) {
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kStep + 0.5)); }

  static HealthManager& HealthOf(Component& car) { return *car.GetComponent<HealthManager>(); }
  static Rigidbody2D& BodyOf(Component& car) { return *car.GetComponent<Rigidbody2D>(); }
  static Vec2 PositionOf(Component& car) { return car.transform().position().xy(); }

  std::vector<Ref<GameObject>> playerTemplates, aiTemplates, pickupTemplates;
};

}  // namespace rb::game::test
