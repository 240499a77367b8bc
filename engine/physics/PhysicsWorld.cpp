// The world of one scene: which bodies and colliders are in it, keeping Box2D in step with the
// transforms and the components' fields, and the fixed step itself.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/WorldImpl.h"

namespace rb {

using detail::FromB2;
using detail::ToB2;

namespace {
std::uint32_t g_nextSerial = 0;

constexpr size_t kNoIndex = std::numeric_limits<size_t>::max();
// Box2D turns a body at most a quarter turn per step (b2_maxRotation); MoveRotation stays under it.
constexpr float kMaxTurnPerStep = 89.0f;

void PutLocals(detail::ShapeKey& key, const Transform& t) {
  Vec3 p = t.localPosition(), s = t.localScale();
  key.put(p.x);
  key.put(p.y);
  key.put(t.localRotation());
  key.put(s.x);
  key.put(s.y);
}

float ValidDrag(float d) { return std::isfinite(d) && d > 0 ? d : 0.0f; }
}  // namespace

Rigidbody2D* PhysicsWorld::findBodyFor(const Collider2D& c) {
  for (const Transform* t = &c.gameObject().transform(); t; t = t->parent())
    for (const auto& comp : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && !rb->rt_.dying) return rb;
  return nullptr;
}

namespace detail {

b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    case RigidbodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

}  // namespace detail

// --- world -------------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld& w) : owner(w), world(b2Vec2(0, 0)) {
  world.SetContactListener(this);
  world.SetContinuousPhysics(false);
  world.SetAllowSleeping(true);
}

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
  // Objects still here have moved to another scene (DontDestroyOnLoad): they carry on in its world.
  std::vector<Ref<Rigidbody2D>> bodies(impl_->bodies.begin(), impl_->bodies.end());
  std::vector<Ref<Collider2D>> colliders(impl_->colliders.begin(), impl_->colliders.end());
  for (auto& r : bodies) removeBody(*r);
  for (auto& c : colliders) detach(*c);
  impl_->pending.clear();
  for (auto& r : bodies) {
    Rigidbody2D& rb = *r;
    Scene* s = rb.gameObject().scene();
    if (rb.rt_.enabledCalled && s && s != &scene_) {
      PhysicsWorld& w = s->Service<PhysicsWorld>();
      w.addBody(rb);
      w.reattachBelow(rb);
    }
  }
  for (auto& r : colliders) {
    Collider2D& c = *r;
    Scene* s = c.gameObject().scene();
    if (c.rt_.enabledCalled && !c.rt_.registered && s && s != &scene_) s->Service<PhysicsWorld>().attach(c);
  }
}

void PhysicsWorld::setContinuousPhysics(bool on) { impl_->world.SetContinuousPhysics(on); }
bool PhysicsWorld::continuousPhysics() const { return impl_->world.GetContinuousPhysics(); }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
b2World& PhysicsWorld::box2d() { return impl_->world; }
const b2World& PhysicsWorld::box2d() const { return impl_->world; }

void PhysicsWorld::Step(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  Impl& m = *impl_;
  m.syncIn(dt);
  if (beforeBox2dStep) beforeBox2dStep(m.world);
  m.world.Step(dt, 8, 3);
  ++steps_;
  m.syncOut();
  m.deliver();
}

// --- bodies ------------------------------------------------------------------------------------------

void PhysicsWorld::addBody(Rigidbody2D& rb) {
  if (rb.rt_.body || !rb.canSimulate()) return;
  Transform& t = rb.transform();
  Vec2 p = t.position().xy();
  float r = t.rotation();
  if (!detail::Finite(p) || !std::isfinite(r)) {
    Log::Error("Rigidbody2D on '", rb.gameObject().name, "': its position ", detail::Text(p), " or rotation ",
               r, " is not a number; the body starts at the origin");
    p = {};
    r = 0;
  }
  b2BodyDef def;
  def.type = detail::ToB2(rb.bodyType_);
  def.position = ToB2(p);
  def.angle = r * kDeg2Rad;
  def.linearVelocity = ToB2(rb.velocity_);
  def.angularVelocity = rb.freezeRotation ? 0.0f : rb.angularVelocity_ * kDeg2Rad;
  def.linearDamping = ValidDrag(rb.linearDrag);
  def.angularDamping = ValidDrag(rb.angularDrag);
  def.allowSleep = rb.sleepMode != RigidbodySleepMode2D::NeverSleep;
  def.awake = rb.sleepMode != RigidbodySleepMode2D::StartAsleep;
  def.fixedRotation = rb.freezeRotation;
  def.bullet = false;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  auto& rt = rb.rt_;
  rt.body = impl_->world.CreateBody(&def);
  rt.world = this;
  rt.syncedPosition = p;
  rt.syncedRotation = r;
  Vec3 scale = t.lossyScale();
  rt.scale = {scale.x, scale.y};
  rt.type = rb.bodyType_;
  rt.linearDrag = rb.linearDrag;
  rt.angularDrag = rb.angularDrag;
  rt.freezeRotation = rb.freezeRotation;
  rt.sleepMode = rb.sleepMode;
  rt.mass = rb.mass;
  rt.useAutoMass = rb.useAutoMass;
  rt.solidTouches = 0;
  rt.index = impl_->bodies.size();
  impl_->bodies.push_back(&rb);
  applyMass(rb);
}

void PhysicsWorld::removeBody(Rigidbody2D& rb) {
  auto& rt = rb.rt_;
  if (!rt.body) return;
  for (Collider2D* c : rt.attached) {
    c->rt_.fixtures.clear();  // Box2D frees them with the body
    c->rt_.owner = nullptr;
    impl_->unregister(*c);
  }
  rt.attached.clear();
  b2Body* body = rt.body;
  rt.body = nullptr;  // before Box2D reports the ended contacts
  rb.velocity_ = {};
  rb.angularVelocity_ = 0;
  impl_->unregister(rb);
  impl_->world.DestroyBody(body);
  rt.world = nullptr;
}

void PhysicsWorld::Impl::unregister(Rigidbody2D& rb) {
  size_t i = rb.rt_.index;
  if (i >= bodies.size() || bodies[i] != &rb) return;
  bodies[i] = bodies.back();
  bodies[i]->rt_.index = i;
  bodies.pop_back();
  rb.rt_.index = kNoIndex;
}

void PhysicsWorld::reattachBelow(Rigidbody2D& rb) {
  for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>()) {
    if (!c->rt_.enabledCalled) continue;
    Rigidbody2D* want = findBodyFor(*c);
    bool placed = c->rt_.registered && c->rt_.owner == want && (want != nullptr || c->rt_.ownBody != nullptr);
    if (placed) continue;
    if (c->rt_.world) c->rt_.world->detach(*c);
    if (Scene* s = c->gameObject().scene()) s->Service<PhysicsWorld>().attach(*c);
  }
}

void PhysicsWorld::applyBodySettings(Rigidbody2D& rb) {
  auto& rt = rb.rt_;
  b2Body* b = rt.body;
  if (!b) return;
  bool massDirty = false;
  if (rb.bodyType_ != rt.type) {
    rt.type = rb.bodyType_;
    b->SetType(detail::ToB2(rb.bodyType_));  // clears the velocity of a body made static
    massDirty = true;
  }
  if (rb.linearDrag != rt.linearDrag) {
    rt.linearDrag = rb.linearDrag;
    b->SetLinearDamping(ValidDrag(rb.linearDrag));
  }
  if (rb.angularDrag != rt.angularDrag) {
    rt.angularDrag = rb.angularDrag;
    b->SetAngularDamping(ValidDrag(rb.angularDrag));
  }
  if (rb.freezeRotation != rt.freezeRotation) {
    rt.freezeRotation = rb.freezeRotation;
    b->SetFixedRotation(rb.freezeRotation);  // resets the mass data
    massDirty = true;
  }
  if (rb.sleepMode != rt.sleepMode) {
    rt.sleepMode = rb.sleepMode;
    b->SetSleepingAllowed(rb.sleepMode != RigidbodySleepMode2D::NeverSleep);
  }
  if (rb.mass != rt.mass || rb.useAutoMass != rt.useAutoMass) {
    rt.mass = rb.mass;
    rt.useAutoMass = rb.useAutoMass;
    massDirty = true;
  }
  if (massDirty) applyMass(rb);
}

void PhysicsWorld::applyMass(Rigidbody2D& rb) {
  b2Body* b = rb.rt_.body;
  if (!b || b->GetType() != b2_dynamicBody) return;
  b->ResetMassData();
  if (rb.useAutoMass) return;
  float m = rb.mass;
  if (!(m > 0) || !std::isfinite(m)) {
    if (!rb.rt_.badMassReported)
      Log::Error("Rigidbody2D on '", rb.gameObject().name, "': mass ", m, " is not positive; using 1");
    rb.rt_.badMassReported = true;
    m = 1;
  } else {
    rb.rt_.badMassReported = false;
  }
  b2MassData md;
  b->GetMassData(&md);
  // Keep the shape's spread of mass and scale it to the requested total.
  if (md.mass > 0 && md.I > 0)
    md.I *= m / md.mass;
  else
    md.I = m * (0.1f + b2Dot(md.center, md.center));
  md.mass = m;
  b->SetMassData(&md);
}

void PhysicsWorld::Impl::syncPose(Rigidbody2D& rb, const Transform& t, bool top) {
  auto& rt = rb.rt_;
  Vec2 p = top ? t.localPosition().xy() : t.position().xy();
  float r = top ? t.localRotation() : t.rotation();
  if (p == rt.syncedPosition && r == rt.syncedRotation) return;
  rt.syncedPosition = p;
  rt.syncedRotation = r;
  if (!detail::Finite(p) || !std::isfinite(r)) {
    Log::Error("Rigidbody2D on '", rb.gameObject().name, "': position ", detail::Text(p), " or rotation ", r,
               " is not a number; the body stays where it was");
    return;
  }
  rt.body->SetTransform(ToB2(p), r * kDeg2Rad);
  if (rt.body->GetType() == b2_dynamicBody) rt.body->SetAwake(true);
}

void PhysicsWorld::Impl::writePose(Rigidbody2D& rb) {
  auto& rt = rb.rt_;
  Transform& t = rb.transform();
  b2Vec2 p = rt.body->GetPosition();
  float angle = rt.body->GetAngle();
  // Leave the degrees alone when the body did not turn: no round trip through radians.
  bool turned = angle != rt.syncedRotation * kDeg2Rad;
  float degrees = turned ? angle * kRad2Deg : t.rotation();
  if (!t.parent()) {
    t.setLocalPosition({p.x, p.y, t.localPosition().z});
    if (turned) t.setLocalRotation(degrees);
    rt.syncedPosition = {p.x, p.y};
    rt.syncedRotation = t.localRotation();
  } else {
    t.setPosition(Vec3{p.x, p.y, t.position().z});
    if (turned) t.setRotation(degrees);
    rt.syncedPosition = t.position().xy();
    rt.syncedRotation = t.rotation();
  }
}

// A turn asked by MoveRotation becomes the angular velocity that reaches the heading in this step (the
// angular damping of the step made good). Box2D turns at most a quarter per step; more is a teleport.
void PhysicsWorld::Impl::applyTurn(Rigidbody2D& rb, float dt) {
  auto& rt = rb.rt_;
  rt.turnPending = false;
  b2Body* b = rt.body;
  const float delta = Mathf::DeltaAngle(b->GetAngle() * kRad2Deg, rt.turnTarget);
  if (std::fabs(delta) < 1e-4f) return;
  // Against a wall or another car, a turn by velocity makes the contacts push and grip the body, which
  // cannot turn back (its rotation is its own): a car wedges itself in a gap it could turn out of. There
  // the turn is a placement, which the position solver resolves, as setRotation does.
  if (rt.solidTouches > 0 || std::fabs(delta) >= kMaxTurnPerStep) return rb.setRotation(rt.turnTarget);
  rt.turnSpeed = delta * kDeg2Rad / dt;
  b->SetAngularVelocity(rt.turnSpeed * (1 + dt * b->GetAngularDamping()));
}

void PhysicsWorld::Impl::syncIn(float dt) {
  for (size_t i = 0; i < bodies.size(); ++i) {
    Rigidbody2D& rb = *bodies[i];
    owner.applyBodySettings(rb);
    const Transform& t = rb.transform();
    // Most bodies sit at the top of the scene: their local pose is their world pose.
    const bool top = !t.parent();
    syncPose(rb, t, top);
    if (rb.rt_.turnPending) applyTurn(rb, dt);
    // A body's scale (a hit pulse, a jump) reshapes its colliders at once.
    Vec3 s = top ? t.localScale() : t.lossyScale();
    if (s.x != rb.rt_.scale.x || s.y != rb.rt_.scale.y) {
      rb.rt_.scale = {s.x, s.y};
      for (size_t k = 0; k < rb.rt_.attached.size(); ++k) refreshCollider(*rb.rt_.attached[k]);
    }
  }
  // Colliders' own fields and the objects between them and their body are looked at in turns, an
  // eighth of them each step: reading every collider every step costs more than the rest of the sync.
  const size_t n = colliders.size();
  for (size_t i = 0, count = (n + detail::kPollSpread - 1) / detail::kPollSpread; i < count; ++i) {
    if (pollCursor >= n) pollCursor = 0;
    refreshCollider(*colliders[pollCursor++]);
  }
}

void PhysicsWorld::Impl::syncOut() {
  for (size_t i = 0; i < bodies.size(); ++i) {
    Rigidbody2D* rb = bodies[i];
    b2Body* b = rb->rt_.body;
    if (rb->rt_.turnSpeed != 0) {
      // The turn is done: what contacts added to the spin stays, the turn's own speed goes.
      b->SetAngularVelocity(b->GetAngularVelocity() - rb->rt_.turnSpeed);
      rb->rt_.turnSpeed = 0;
    }
    if (b->IsAwake() && b->GetType() != b2_staticBody) writePose(*rb);
  }
}

// --- colliders ---------------------------------------------------------------------------------------

void PhysicsWorld::attach(Collider2D& c) {
  auto& rt = c.rt_;
  if (rt.registered || !rt.enabledCalled || c.gameObject().isDestroyPending()) return;
  Rigidbody2D* rb = findBodyFor(c);
  if (rb) {
    addBody(*rb);
    if (!rb->rt_.body) return;  // the body is switched off: the collider waits for it
    rt.owner = rb;
    rb->rt_.attached.push_back(&c);
  } else {
    const Transform& t = c.transform();
    Vec2 p = t.position().xy();
    float r = t.rotation();
    b2BodyDef def;
    def.type = b2_staticBody;
    if (detail::Finite(p) && std::isfinite(r)) {
      def.position = ToB2(p);
      def.angle = r * kDeg2Rad;
    }
    rt.ownBody = impl_->world.CreateBody(&def);
  }
  if (rt.serial == 0) rt.serial = ++g_nextSerial;
  rt.world = this;
  rt.registered = true;
  rt.index = impl_->colliders.size();
  impl_->colliders.push_back(&c);
  impl_->rebuild(c, true);
}

void PhysicsWorld::detach(Collider2D& c) {
  auto& rt = c.rt_;
  if (!rt.registered) {
    rt.owner = nullptr;
    return;
  }
  impl_->destroyFixtures(c);
  if (Rigidbody2D* rb = rt.owner) {
    std::erase(rb->rt_.attached, &c);
    applyMass(*rb);
    rt.owner = nullptr;
  }
  if (rt.ownBody) {
    b2Body* b = rt.ownBody;
    rt.ownBody = nullptr;
    impl_->world.DestroyBody(b);
  }
  impl_->unregister(c);
}

void PhysicsWorld::Impl::unregister(Collider2D& c) {
  auto& rt = c.rt_;
  rt.registered = false;
  rt.world = nullptr;
  rt.key.clear();
  size_t i = rt.index;
  rt.index = kNoIndex;
  if (i >= colliders.size() || colliders[i] != &c) return;
  colliders[i] = colliders.back();
  colliders[i]->rt_.index = i;
  colliders.pop_back();
}

void PhysicsWorld::Impl::destroyFixtures(Collider2D& c) {
  auto fixtures = std::move(c.rt_.fixtures);
  c.rt_.fixtures.clear();  // the collider counts as out of the world while Box2D reports the ends
  for (b2Fixture* f : fixtures) f->GetBody()->DestroyFixture(f);
}

void PhysicsWorld::Impl::walkKey(const Collider2D& c, detail::ShapeKey& key) const {
  c.appendShapeKey(key);
  // A body's collider depends on the objects between it and the body, and on the body's scale; a
  // static collider on its whole chain, which also places its own body.
  const Transform* stop = c.rt_.owner ? &c.rt_.owner->transform() : nullptr;
  const Transform* t = &c.transform();
  for (; t && t != stop; t = t->parent()) PutLocals(key, *t);
  if (stop) {
    Vec3 s = stop->parent() ? stop->lossyScale() : stop->localScale();
    key.put(s.x);
    key.put(s.y);
  }
}

Affine2 PhysicsWorld::Impl::toBodyMatrix(const Collider2D& c) const {
  const Transform& bodyT = c.rt_.owner ? c.rt_.owner->transform() : c.transform();
  Affine2 pose = Affine2::TRS(bodyT.position().xy(), bodyT.rotation(), {1, 1});
  return pose.inverse() * c.transform().localToWorldMatrix();
}

void PhysicsWorld::Impl::refreshCollider(Collider2D& c) {
  detail::ShapeKey key(c.rt_.key, false);
  walkKey(c, key);
  if (!key.unchanged() || c.isTrigger != c.rt_.trigger) {
    rebuild(c, c.isTrigger != c.rt_.trigger);
    return;
  }
  if (c.density != c.rt_.density || c.friction != c.rt_.friction || c.bounciness != c.rt_.bounciness)
    applyMaterial(c);
}

void PhysicsWorld::Impl::reportShapeError(Collider2D& c, const std::string& error) {
  if (error == c.rt_.lastError) return;
  c.rt_.lastError = error;
  Log::Error(c.typeName(), " on '", c.gameObject().name, "': ", error, "; it is left out of physics");
}

void PhysicsWorld::Impl::rebuild(Collider2D& c, bool recreate) {
  auto& rt = c.rt_;
  detail::ShapeKey key(rt.key, true);
  walkKey(c, key);
  rt.trigger = c.isTrigger;
  b2Body* body = rt.owner ? rt.owner->rt_.body : rt.ownBody;
  if (!body) return;
  if (rt.ownBody) {
    Vec2 p = c.transform().position().xy();
    float r = c.transform().rotation();
    if (detail::Finite(p) && std::isfinite(r)) body->SetTransform(ToB2(p), r * kDeg2Rad);
  }
  shapeScratch.clear();
  std::string error;
  if (!c.buildShapes(toBodyMatrix(c), shapeScratch, error)) {
    destroyFixtures(c);
    if (rt.owner) owner.applyMass(*rt.owner);
    reportShapeError(c, error);
    return;
  }
  rt.lastError.clear();

  bool sameLayout = !recreate && rt.fixtures.size() == shapeScratch.size();
  for (size_t i = 0; sameLayout && i < shapeScratch.size(); ++i) {
    auto type = rt.fixtures[i]->GetType();
    auto kind = shapeScratch[i].kind;
    sameLayout = (kind == detail::ShapeDesc::Kind::Circle && type == b2Shape::e_circle) ||
                 (kind == detail::ShapeDesc::Kind::Polygon && type == b2Shape::e_polygon) ||
                 (kind == detail::ShapeDesc::Kind::Edge && type == b2Shape::e_edge);
  }

  b2Vec2 pts[b2_maxPolygonVertices];
  auto fill = [&](b2Shape* shape, const detail::ShapeDesc& d) {
    switch (d.kind) {
      case detail::ShapeDesc::Kind::Circle: {
        auto* s = static_cast<b2CircleShape*>(shape);
        s->m_p = ToB2(d.v[0]);
        s->m_radius = d.radius;
        break;
      }
      case detail::ShapeDesc::Kind::Polygon: {
        for (int k = 0; k < d.count; ++k) pts[k] = ToB2(d.v[static_cast<size_t>(k)]);
        static_cast<b2PolygonShape*>(shape)->Set(pts, d.count);
        break;
      }
      case detail::ShapeDesc::Kind::Edge:
        static_cast<b2EdgeShape*>(shape)->SetTwoSided(ToB2(d.v[0]), ToB2(d.v[1]));
        break;
    }
  };

  if (sameLayout) {
    // In place, so touching pairs carry on without a new enter event (a scale pulse, a moved child).
    for (size_t i = 0; i < shapeScratch.size(); ++i) fill(rt.fixtures[i]->GetShape(), shapeScratch[i]);
    body->SetTransform(body->GetPosition(), body->GetAngle());  // refreshes the broad-phase boxes
    // The same material on the same fixtures (a hit's scale pulse): only the mass follows the shapes.
    if (c.density == rt.density && c.friction == rt.friction && c.bounciness == rt.bounciness) {
      if (rt.owner) owner.applyMass(*rt.owner);
      return;
    }
  } else {
    destroyFixtures(c);
    b2FixtureDef def;
    def.isSensor = c.isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    def.density = std::isfinite(c.density) && c.density > 0 ? c.density : 0.0f;
    for (const auto& d : shapeScratch) {
      b2CircleShape circle;
      b2PolygonShape polygon;
      b2EdgeShape edge;
      b2Shape* shape = d.kind == detail::ShapeDesc::Kind::Circle    ? static_cast<b2Shape*>(&circle)
                       : d.kind == detail::ShapeDesc::Kind::Polygon ? static_cast<b2Shape*>(&polygon)
                                                                    : static_cast<b2Shape*>(&edge);
      fill(shape, d);
      def.shape = shape;
      rt.fixtures.push_back(body->CreateFixture(&def));
    }
  }
  applyMaterial(c);
}

void PhysicsWorld::Impl::applyMaterial(Collider2D& c) {
  auto& rt = c.rt_;
  rt.density = c.density;
  rt.friction = c.friction;
  rt.bounciness = c.bounciness;
  float density = std::isfinite(c.density) && c.density > 0 ? c.density : 0.0f;
  float friction = std::isfinite(c.friction) && c.friction > 0 ? c.friction : 0.0f;
  float bounce = std::isfinite(c.bounciness) && c.bounciness > 0 ? c.bounciness : 0.0f;
  for (b2Fixture* f : rt.fixtures) {
    f->SetDensity(density);
    f->SetFriction(friction);
    f->SetRestitution(bounce);
  }
  b2Body* body = rt.owner ? rt.owner->rt_.body : rt.ownBody;
  if (!body) return;
  for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
    e->contact->ResetFriction();
    e->contact->ResetRestitution();
  }
  if (rt.owner) owner.applyMass(*rt.owner);
}

}  // namespace rb
