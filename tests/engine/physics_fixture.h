// Test helpers for real Box2D worlds: an engine with the physics system, car-shaped bodies and a
// component that records every contact callback it receives.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "support/EngineFixture.h"

namespace rb::test {

struct Car;

class PhysicsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine.AddSystem(std::make_unique<PhysicsSystem>());
  }
  // Whole physics steps (frames of exactly one fixed step each).
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(0.02);
  }
  PhysicsWorld& World() { return SceneManager::GetActiveScene().Service<PhysicsWorld>(); }
  // Car A at the origin facing +x, car B side-on 1.6 ahead: A's bumper meets B's body.
  void TwoCars(Car& a, Car& b);
};

struct Car {
  GameObject* root = nullptr;
  GameObject* bumper = nullptr;
  Rigidbody2D* body = nullptr;
  BoxCollider2D* shell = nullptr;
  BoxCollider2D* bumperCollider = nullptr;
};

// A 1.0 x 0.6 car facing along its local x axis: body collider tagged "Player" on the root and a
// front-bumper child tagged "FrontBumper" whose collider sticks out 0.05 beyond the nose.
inline Car MakeCar(Scene& s, const std::string& name, Vec2 at, float degrees = 0,
                   Transform* parent = nullptr) {
  Car car;
  car.root = &s.CreateObject(name, parent);
  car.root->tag = "Player";
  car.root->transform().setPosition(at);
  car.root->transform().setRotation(degrees);
  car.body = &car.root->AddComponent<Rigidbody2D>();
  car.body->freezeRotation = true;
  car.shell = &car.root->AddComponent<BoxCollider2D>(Vec2{1.0f, 0.6f});
  car.bumper = &s.CreateObject(name + "Bumper", &car.root->transform());
  car.bumper->tag = "FrontBumper";
  car.bumper->transform().setLocalPosition({0.5f, 0});
  car.bumperCollider = &car.bumper->AddComponent<BoxCollider2D>(Vec2{0.1f, 0.6f});
  return car;
}

// A dynamic body alone on an object: a small disc, or a car-sized box.
inline Rigidbody2D& Puck(Scene& s, const std::string& name = "Car", Vec2 at = {}) {
  auto& g = s.CreateObject(name);
  g.transform().setPosition(at);
  auto& body = g.AddComponent<Rigidbody2D>();
  g.AddComponent<CircleCollider2D>(0.3f);
  return body;
}
inline Rigidbody2D& Brick(Scene& s, const std::string& name = "Car") {
  auto& g = s.CreateObject(name);
  auto& body = g.AddComponent<Rigidbody2D>();
  g.AddComponent<BoxCollider2D>(Vec2{1, 0.6f});
  return body;
}
// A static box (a wall, or a trigger zone).
inline GameObject& Block(Scene& s, const std::string& name, Vec2 at, Vec2 size, bool trigger = false) {
  auto& g = s.CreateObject(name);
  g.transform().setPosition(at);
  g.AddComponent<BoxCollider2D>(size).isTrigger = trigger;
  return g;
}

class ContactLog : public Component {
  RB_COMPONENT(ContactLog)
 public:
  struct Entry {
    std::string kind;  // "CollisionEnter", "CollisionExit", "TriggerEnter", "TriggerExit"
    Ref<GameObject> other;
    std::string otherTag;
    Ref<Rigidbody2D> otherBody;
    Ref<Collider2D> own;
    std::vector<ContactPoint2D> contacts;
    Vec2 relativeVelocity;
    int step = 0;
  };
  std::vector<Entry> entries;
  // Optional reactions, run after the entry is recorded.
  std::function<void(ContactLog&, const Collision2D&)> onCollision;
  std::function<void(ContactLog&, Collider2D&)> onTrigger;

  int count(const std::string& kind) const {
    int n = 0;
    for (const auto& e : entries) n += e.kind == kind;
    return n;
  }
  const Entry* first(const std::string& kind) const {
    for (const auto& e : entries)
      if (e.kind == kind) return &e;
    return nullptr;
  }

  void OnCollisionEnter2D(const Collision2D& c) override { record("CollisionEnter", c); }
  void OnCollisionExit2D(const Collision2D& c) override { record("CollisionExit", c); }
  void OnTriggerEnter2D(Collider2D& other) override { recordTrigger("TriggerEnter", other); }
  void OnTriggerExit2D(Collider2D& other) override { recordTrigger("TriggerExit", other); }

 private:
  void record(const char* kind, const Collision2D& c) {
    Entry e{kind, &c.gameObject(),      c.gameObject().tag, c.rigidbody(), &c.otherCollider(),
            {},   c.relativeVelocity(), Time::frameCount()};
    for (int i = 0; i < c.contactCount(); ++i) e.contacts.push_back(c.GetContact(i));
    entries.push_back(std::move(e));
    if (onCollision) onCollision(*this, c);
  }
  void recordTrigger(const char* kind, Collider2D& other) {
    entries.push_back({kind,
                       &other.gameObject(),
                       other.tag(),
                       other.attachedRigidbody(),
                       nullptr,
                       {},
                       {},
                       Time::frameCount()});
    if (onTrigger) onTrigger(*this, other);
  }
};

inline void PhysicsTest::TwoCars(Car& a, Car& b) {
  BuildScene([&](Scene& s) {
    a = MakeCar(s, "A", {0, 0});
    b = MakeCar(s, "B", {1.6f, 0}, 90);
  });
}

}  // namespace rb::test
