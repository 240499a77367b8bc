// Contact events: gathered from Box2D's listener while it steps (or while game code removes fixtures),
// delivered to components after the step, when Box2D is not locked and game code may change anything.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/WorldImpl.h"

namespace rb {

using detail::ColliderOf;
using detail::FromB2;

namespace {

bool Gone(const Collider2D& c) {
  const GameObject& g = c.gameObject();
  return g.isDestroyPending() || !g.isLive();
}

// Calls `fn` on each enabled component of an active object, stopping when the object goes away.
template <class F>
void Dispatch(GameObject& g, const char* what, F&& fn) {
  for (size_t i = 0; i < g.components().size(); ++i) {
    if (g.isDestroyPending() || !g.activeInHierarchy()) return;
    Component* c = g.components()[i].get();
    if (!c->enabled()) continue;
    Engine::Guard(*c, what, [&] { fn(*c); });
  }
}

}  // namespace

std::uint64_t PhysicsWorld::Impl::pairKey(const Collider2D& a, const Collider2D& b) {
  std::uint64_t sa = a.rt_.serial, sb = b.rt_.serial;
  return (std::max(sa, sb) << 32) | std::min(sa, sb);
}

// Keeps each body's count of touching solid contacts: Box2D ends every contact that began (also when
// a fixture or body goes), so the count is back to 0 when nothing touches.
void PhysicsWorld::Impl::countSolidTouch(b2Contact& contact, int change) {
  b2Fixture* fa = contact.GetFixtureA();
  b2Fixture* fb = contact.GetFixtureB();
  if (fa->IsSensor() || fb->IsSensor()) return;
  for (b2Fixture* f : {fa, fb})
    if (auto* rb = reinterpret_cast<Rigidbody2D*>(f->GetBody()->GetUserData().pointer))
      rb->rt_.solidTouches += change;
}

void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
  countSolidTouch(*contact, 1);
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (!a || !b) return;
  if (pairs[pairKey(*a, *b)]++ > 0) return;  // the pair already touches
  ContactEvent e;
  bool trigger = fa->IsSensor() || fb->IsSensor();
  e.kind = trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::CollisionEnter;
  e.a = a;
  e.b = b;
  if (!trigger) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    e.pointCount = std::min(contact->GetManifold()->pointCount, 2);
    for (int i = 0; i < e.pointCount; ++i) {
      e.points[static_cast<size_t>(i)] = FromB2(wm.points[i]);
      e.separations[static_cast<size_t>(i)] = wm.separations[i];
    }
    e.normal = FromB2(wm.normal);
  }
  e.velocityA = FromB2(fa->GetBody()->GetLinearVelocity());
  e.velocityB = FromB2(fb->GetBody()->GetLinearVelocity());
  pending.push_back(std::move(e));
}

void PhysicsWorld::Impl::EndContact(b2Contact* contact) {
  countSolidTouch(*contact, -1);
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (!a || !b) return;
  auto it = pairs.find(pairKey(*a, *b));
  if (it == pairs.end()) return;
  if (--it->second > 0) return;
  pairs.erase(it);
  ContactEvent e;
  bool trigger = fa->IsSensor() || fb->IsSensor();
  e.kind = trigger ? ContactEvent::Kind::TriggerExit : ContactEvent::Kind::CollisionExit;
  e.a = a;
  e.b = b;
  e.velocityA = FromB2(fa->GetBody()->GetLinearVelocity());
  e.velocityB = FromB2(fb->GetBody()->GetLinearVelocity());
  pending.push_back(std::move(e));
}

void PhysicsWorld::Impl::deliver() {
  // Callbacks may end contacts (disabling, destroying), which queues more events: a few rounds take
  // them now; anything left waits for the next step.
  for (int round = 0; round < 4 && !pending.empty(); ++round) {
    delivering.swap(pending);
    for (const ContactEvent& e : delivering) deliverOne(e);
    delivering.clear();
    dropDoomed();
  }
}

void PhysicsWorld::Impl::deliverOne(const ContactEvent& e) {
  Collider2D* a = e.a.get();
  Collider2D* b = e.b.get();
  if (!a || !b || Gone(*a) || Gone(*b)) return;
  auto live = [&] { return !Gone(*a) && !Gone(*b) && (!e.isEnter() || (a->isInWorld() && b->isInWorld())); };
  if (!live()) return;  // a collider disabled since the contact began reports nothing
  sendSide(e, *a, *b, true);
  if (live()) sendSide(e, *b, *a, false);
  for (Collider2D* c : {a, b})
    if (c->gameObject().isDestroyPending()) doomed.emplace_back(&c->gameObject());
}

void PhysicsWorld::Impl::sendSide(const ContactEvent& e, Collider2D& self, Collider2D& other, bool selfIsA) {
  Rigidbody2D* selfBody = self.attachedRigidbody();
  Rigidbody2D* otherBody = other.attachedRigidbody();
  GameObject& first = self.gameObject();
  GameObject* second = selfBody && &selfBody->gameObject() != &first ? &selfBody->gameObject() : nullptr;
  auto both = [&](const char* what, auto&& fn) {
    Dispatch(first, what, fn);
    if (second && !Gone(self) && !Gone(other)) Dispatch(*second, what, fn);
  };
  switch (e.kind) {
    case ContactEvent::Kind::TriggerEnter:
      both("OnTriggerEnter2D", [&](Component& c) { c.OnTriggerEnter2D(other); });
      return;
    case ContactEvent::Kind::TriggerExit:
      both("OnTriggerExit2D", [&](Component& c) { c.OnTriggerExit2D(other); });
      return;
    case ContactEvent::Kind::CollisionEnter:
    case ContactEvent::Kind::CollisionExit:
      break;
  }
  Collision2D col(other, self, otherBody, selfBody);
  // The manifold normal points from a to b; each side sees it pointing from the other towards itself.
  Vec2 n = selfIsA ? -e.normal : e.normal;
  for (int i = 0; i < e.pointCount; ++i)
    col.addContact(e.points[static_cast<size_t>(i)], n, e.separations[static_cast<size_t>(i)]);
  col.setRelativeVelocity(selfIsA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB);
  if (e.kind == ContactEvent::Kind::CollisionEnter)
    both("OnCollisionEnter2D", [&](Component& c) { c.OnCollisionEnter2D(col); });
  else
    both("OnCollisionExit2D", [&](Component& c) { c.OnCollisionExit2D(col); });
}

void PhysicsWorld::Impl::dropDoomed() {
  // Objects destroyed in a callback leave the world now, not at the end of the frame, so later steps of
  // the same frame neither push them nor report them.
  auto list = std::move(doomed);
  doomed.clear();
  for (auto& r : list) {
    GameObject* g = r.get();
    if (!g || !g->isDestroyPending()) continue;
    for (Rigidbody2D* rb : g->GetComponentsInChildren<Rigidbody2D>(true))
      if (rb->rt_.world) rb->rt_.world->removeBody(*rb);
    for (Collider2D* c : g->GetComponentsInChildren<Collider2D>(true))
      if (c->rt_.world) c->rt_.world->detach(*c);
  }
}

}  // namespace rb
