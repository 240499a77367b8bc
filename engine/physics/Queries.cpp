// Circle overlap queries (exact, on the shapes), the Physics2D facade and the system that steps worlds.
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WorldImpl.h"

namespace rb {

using detail::ColliderOf;
using detail::ToB2;

namespace {

// Gathers candidates only; returning true tells Box2D to carry on with the query.
struct CollectFixtures final : b2QueryCallback {
  std::vector<b2Fixture*>* out = nullptr;
  bool ReportFixture(b2Fixture* f) override {
    out->push_back(f);
    return true;
  }
};

// Distance between the circle's centre and the shape's own outline (Box2D's polygon skin excluded),
// so "overlaps" means overlapping the shape the game described.
bool Overlaps(const b2CircleShape& circle, const b2Fixture& f) {
  b2DistanceInput in;
  in.proxyA.Set(&circle, 0);
  in.proxyB.Set(f.GetShape(), 0);
  // The query circle's centre is already in world coordinates, so only the fixture needs its
  // body's transform.
  in.transformA.SetIdentity();
  in.transformB = f.GetBody()->GetTransform();
  in.useRadii = false;
  b2SimplexCache cache;
  // b2Distance reads the cache as a starting guess; a zero count tells it there is none.
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  // With useRadii off the distance ignores both radii, so they are added here. A query of radius 1
  // reaches 1.5 to a circle collider of radius 0.5, but 1 to a polygon.
  float reach = circle.m_radius + (f.GetType() == b2Shape::e_circle ? f.GetShape()->m_radius : 0.0f);
  return out.distance <= reach + 1e-5f;
}

}  // namespace

// Works in two passes: the broad phase finds fixtures near the bounding box, then Overlaps tests
// each one exactly. A negative or non-finite input adds nothing.
void PhysicsWorld::OverlapCircle(Vec2 centre, float radius, std::vector<Collider2D*>& out) const {
  if (!detail::Finite(centre) || !std::isfinite(radius) || radius < 0) return;
  Impl& m = *impl_;
  m.queryHits.clear();
  CollectFixtures cb;
  cb.out = &m.queryHits;
  b2AABB box;
  box.lowerBound = ToB2(centre - Vec2{radius, radius});
  box.upperBound = ToB2(centre + Vec2{radius, radius});
  m.world.QueryAABB(&cb, box);
  b2CircleShape circle;
  circle.m_p = ToB2(centre);
  circle.m_radius = radius;
  // A new number for each query marks the colliders already added, with no set to fill or clear.
  const std::uint32_t mark = ++m.queryMark;
  const size_t start = out.size();
  for (b2Fixture* f : m.queryHits) {
    Collider2D* c = ColliderOf(f);
    if (!c || c->rt_.queryMark == mark) continue;
    if (!Overlaps(circle, *f)) continue;
    // Marked only after a real overlap: if one piece of a collider misses the circle, its other
    // pieces must still be tested.
    c->rt_.queryMark = mark;
    out.push_back(c);
  }
  // Only the part appended here is sorted; entries the caller already had keep their places.
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
            [](const Collider2D* x, const Collider2D* y) { return x->rt_.serial < y->rt_.serial; });
}

// --- Physics2D -----------------------------------------------------------------------------------------

size_t Physics2D::OverlapCircleNonAlloc(Vec2 centre, float radius, std::vector<Collider2D*>& results) {
  // Cleared once here because each world appends. The active scene's hits therefore come before
  // the persistent scene's, and creation order holds within each world's part.
  results.clear();
  Engine* e = Engine::currentOrNull();
  if (!e) return 0;
  if (Scene* active = e->activeScene())
    if (auto* w = active->FindService<PhysicsWorld>()) w->OverlapCircle(centre, radius, results);
  if (auto* w = e->persistentScene().FindService<PhysicsWorld>()) w->OverlapCircle(centre, radius, results);
  return results.size();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 centre, float radius) {
  std::vector<Collider2D*> out;
  OverlapCircleNonAlloc(centre, radius, out);
  return out;
}

Collider2D* Physics2D::OverlapCircle(Vec2 centre, float radius) {
  // Kept between calls on each thread, so its capacity is reused.
  thread_local std::vector<Collider2D*> hits;
  OverlapCircleNonAlloc(centre, radius, hits);
  return hits.empty() ? nullptr : hits.front();
}

// --- PhysicsSystem -------------------------------------------------------------------------------------

void PhysicsSystem::OnFixedStep(float dt) {
  Engine* e = Engine::currentOrNull();
  if (!e) return;
  const auto& scenes = e->loadedScenes();
  // Walks by index and rereads the size, so the loop still holds if the list grows while Step
  // delivers contact events.
  for (size_t i = 0; i < scenes.size(); ++i)
    if (auto* w = scenes[i]->FindService<PhysicsWorld>()) w->Step(dt);
}

}  // namespace rb
