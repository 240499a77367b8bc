// A bare Box2D world holding copies of another world's bodies and fixtures, stepped with only a contact
// listener around it (the begun and ended contacts gathered, as a bare game must to hear its hits):
// the baseline of the physics and battle-frame suites. Sync (outside the timings) gives it the other
// world's velocities and, where the two have drifted apart by more than the tolerance, its poses; shapes
// the other world changed (a car's hit pulse) are found there and remade by Step, as the engine remakes
// them in its own step. With no tolerance every difference is copied; with one, the copy drives on by itself
// like a bare program steering the same cars, and is put back only when the two worlds part (a teleport of
// the game's, a collision that went the other way), which `placements` counts.
//
//   BareMirror mirror(0.01f, 0.5f);
//   mirror.Sync(world.box2d());   // just before the world's own step
//   mirror.Step(0.02f);
#pragma once

#include <box2d/box2d.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace rb::bench {

class BareMirror {
 public:
  // `metres`, `degrees`: how far a copy may be from its original before it is put back.
  explicit BareMirror(float metres = 0, float degrees = 0)
      : metres_(metres), radians_(degrees * b2_pi / 180) {}

  void Sync(const b2World& src) {
    if (src.GetBodyCount() != sourceBodies_ || FixtureCount(src) != sourceFixtures_) Rebuild(src);
    placements = 0;
    reshapes_.clear();
    for (auto [from, to] : pairs_) {
      if (from->GetType() == b2_staticBody) continue;
      // Shapes too: a hit pulses a car's scale, and the engine reshapes its fixtures in place, in its
      // step; the copy does the same in its own.
      bool reshaped = false;
      for (b2Fixture *f = from->GetFixtureList(), *g = to->GetFixtureList(); f && g && !reshaped;
           f = f->GetNext(), g = g->GetNext())
        reshaped = !SameShape(*f->GetShape(), *g->GetShape());
      if (reshaped) reshapes_.emplace_back(from, to);
      const b2Vec2 d = to->GetPosition() - from->GetPosition();
      const float turn = std::remainder(to->GetAngle() - from->GetAngle(), 2 * b2_pi);
      const bool apart = metres_ > 0
                             ? d.LengthSquared() > metres_ * metres_ || std::fabs(turn) > radians_
                             : to->GetPosition() != from->GetPosition() || to->GetAngle() != from->GetAngle();
      if (apart) {
        to->SetTransform(from->GetPosition(), from->GetAngle());
        ++placements;
      }
      to->SetLinearVelocity(from->GetLinearVelocity());
      to->SetAngularVelocity(from->GetAngularVelocity());
      to->SetAwake(from->IsAwake());
    }
  }
  // Steps the copy; the contacts that began and ended in the step are in contacts() until the next.
  void Step(float dt) {
    listener_.events.clear();
    for (auto [from, to] : reshapes_) {
      for (b2Fixture *f = from->GetFixtureList(), *g = to->GetFixtureList(); f && g;
           f = f->GetNext(), g = g->GetNext())
        CopyShape(*f->GetShape(), *g->GetShape());
      to->SetTransform(to->GetPosition(), to->GetAngle());  // the broad-phase boxes follow the shapes
      b2MassData md;
      from->GetMassData(&md);
      to->ResetMassData();
      to->SetMassData(&md);
    }
    reshapes_.clear();
    world_->Step(dt, 8, 3);
  }
  b2World& world() { return *world_; }
  int placements = 0;  // bodies put back by the last Sync

  // What a bare program reacting to hits gathers while Box2D steps: each contact that began (its
  // points and the bodies' velocities, for a solid one) or ended.
  struct ContactEvent {
    b2Fixture *a = nullptr, *b = nullptr;
    bool began = false;
    b2WorldManifold manifold{};
    int points = 0;
    b2Vec2 velocityA{}, velocityB{};
  };
  const std::vector<ContactEvent>& contacts() const { return listener_.events; }

 private:
  struct Listener final : b2ContactListener {
    std::vector<ContactEvent> events;
    void BeginContact(b2Contact* c) override { Add(*c, true); }
    void EndContact(b2Contact* c) override { Add(*c, false); }
    void Add(b2Contact& c, bool began) {
      ContactEvent e;
      e.a = c.GetFixtureA();
      e.b = c.GetFixtureB();
      e.began = began;
      if (began && !e.a->IsSensor() && !e.b->IsSensor()) {
        c.GetWorldManifold(&e.manifold);
        e.points = c.GetManifold()->pointCount;
      }
      e.velocityA = e.a->GetBody()->GetLinearVelocity();
      e.velocityB = e.b->GetBody()->GetLinearVelocity();
      events.push_back(e);
    }
  };

  static bool SameShape(const b2Shape& a, const b2Shape& b) {
    if (a.GetType() != b.GetType()) return true;  // not copied either
    if (a.GetType() == b2Shape::e_polygon) {
      const auto& p = static_cast<const b2PolygonShape&>(a);
      const auto& q = static_cast<const b2PolygonShape&>(b);
      return std::memcmp(p.m_vertices, q.m_vertices, sizeof p.m_vertices) == 0 && p.m_radius == q.m_radius;
    }
    if (a.GetType() == b2Shape::e_circle) {
      const auto& p = static_cast<const b2CircleShape&>(a);
      const auto& q = static_cast<const b2CircleShape&>(b);
      return p.m_p == q.m_p && p.m_radius == q.m_radius;
    }
    return true;
  }
  // Whether the copy changed.
  static bool CopyShape(const b2Shape& from, b2Shape& to) {
    if (from.GetType() == b2Shape::e_polygon && to.GetType() == b2Shape::e_polygon) {
      const auto& a = static_cast<const b2PolygonShape&>(from);
      auto& b = static_cast<b2PolygonShape&>(to);
      if (std::memcmp(a.m_vertices, b.m_vertices, sizeof a.m_vertices) == 0 && a.m_radius == b.m_radius)
        return false;
      b = a;
      return true;
    }
    if (from.GetType() == b2Shape::e_circle && to.GetType() == b2Shape::e_circle) {
      const auto& a = static_cast<const b2CircleShape&>(from);
      auto& b = static_cast<b2CircleShape&>(to);
      if (a.m_p == b.m_p && a.m_radius == b.m_radius) return false;
      b = a;
      return true;
    }
    return false;
  }
  static int FixtureCount(const b2World& w) {
    int n = 0;
    for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext())
      for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
  }
  void Rebuild(const b2World& src) {
    world_ = std::make_unique<b2World>(src.GetGravity());
    world_->SetContactListener(&listener_);
    world_->SetContinuousPhysics(src.GetContinuousPhysics());
    world_->SetAllowSleeping(src.GetAllowSleeping());
    world_->SetWarmStarting(src.GetWarmStarting());
    world_->SetSubStepping(src.GetSubStepping());
    pairs_.clear();
    for (const b2Body* b = src.GetBodyList(); b; b = b->GetNext()) {
      b2BodyDef def;
      def.type = b->GetType();
      def.position = b->GetPosition();
      def.angle = b->GetAngle();
      def.linearVelocity = b->GetLinearVelocity();
      def.angularVelocity = b->GetAngularVelocity();
      def.linearDamping = b->GetLinearDamping();
      def.angularDamping = b->GetAngularDamping();
      def.allowSleep = b->IsSleepingAllowed();
      def.awake = b->IsAwake();
      def.fixedRotation = b->IsFixedRotation();
      def.bullet = b->IsBullet();
      def.enabled = b->IsEnabled();
      def.gravityScale = b->GetGravityScale();
      b2Body* copy = world_->CreateBody(&def);
      for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        b2FixtureDef fd;
        fd.shape = f->GetShape();
        fd.density = f->GetDensity();
        fd.friction = f->GetFriction();
        fd.restitution = f->GetRestitution();
        fd.restitutionThreshold = f->GetRestitutionThreshold();
        fd.isSensor = f->IsSensor();
        fd.filter = f->GetFilterData();
        copy->CreateFixture(&fd);
      }
      if (def.type == b2_dynamicBody) {
        b2MassData md;
        b->GetMassData(&md);
        copy->SetMassData(&md);
      }
      pairs_.emplace_back(const_cast<b2Body*>(b), copy);
    }
    sourceBodies_ = src.GetBodyCount();
    sourceFixtures_ = FixtureCount(src);
  }

  float metres_, radians_;
  Listener listener_;  // before the world, which points at it
  std::unique_ptr<b2World> world_;
  std::vector<std::pair<b2Body*, b2Body*>> pairs_;
  std::vector<std::pair<b2Body*, b2Body*>> reshapes_;  // found by Sync, reshaped by Step
  int sourceBodies_ = -1, sourceFixtures_ = -1;
};

}  // namespace rb::bench
