// Collecting an arena's walls and obstacles from its colliders, in world coordinates.
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"

namespace rb {

namespace {

struct Bounds {
  Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  // lowest(), not min(), which for a float is the smallest positive value. Starting inverted, the
  // box takes its limits from the first point added.
  Vec2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  bool any = false;
  // Grows the box by a disc of radius r around p: x = 3 with r = 1 extends it over 2 to 4.
  // Non-finite values are ignored so that one bad collider cannot spoil the floor.
  void add(Vec2 p, float r = 0) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(r)) return;
    lo = {std::min(lo.x, p.x - r), std::min(lo.y, p.y - r)};
    hi = {std::max(hi.x, p.x + r), std::max(hi.y, p.y + r)};
    any = true;
  }
};

bool IsStaticObstacle(const Collider2D& c) {
  if (c.isTrigger) return false;
  const Rigidbody2D* rb = c.attachedRigidbody();
  // A collider without a body never moves by physics, so it counts as static.
  return !rb || rb->bodyType() == RigidbodyType2D::Static;
}

}  // namespace

NavBuildInput NavBuildInput::FromColliders(const Transform& root, float agentRadius, bool includeInactive) {
  NavBuildInput in;
  in.agentRadius = agentRadius;
  Bounds bounds;
  for (const Collider2D* c : root.gameObject().GetComponentsInChildren<Collider2D>(includeInactive)) {
    // GetComponentsInChildren is told about inactive objects; a disabled collider on an active one
    // is dropped here.
    if ((!includeInactive && !c->enabled()) || !IsStaticObstacle(*c)) continue;
    const Affine2 m = c->transform().localToWorldMatrix();
    if (const auto* box = dynamic_cast<const BoxCollider2D*>(c)) {
      // Stored as a polygon, since the matrix may scale or skew the box in ways NavBox cannot
      // hold.
      Vec2 h = box->size * 0.5f, o = box->offset;
      std::vector<Vec2> corners = {m.apply(o + Vec2{-h.x, -h.y}), m.apply(o + Vec2{h.x, -h.y}),
                                   m.apply(o + Vec2{h.x, h.y}), m.apply(o + Vec2{-h.x, h.y})};
      for (Vec2 p : corners) bounds.add(p);
      in.polygons.push_back(std::move(corners));
    } else if (const auto* circle = dynamic_cast<const CircleCollider2D*>(c)) {
      // A circle stays a circle under uneven scale by taking the larger one: radius 0.5 scaled by
      // (2, 1) becomes 1.
      float scale = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
      NavCircle nc{m.apply(circle->offset), circle->radius * scale};
      bounds.add(nc.centre, nc.radius);
      in.circles.push_back(nc);
    } else if (const auto* poly = dynamic_cast<const PolygonCollider2D*>(c)) {
      std::vector<Vec2> pts;
      for (Vec2 p : poly->points) pts.push_back(m.apply(poly->offset + p));
      for (Vec2 p : pts) bounds.add(p);
      in.polygons.push_back(std::move(pts));
    } else if (const auto* edge = dynamic_cast<const EdgeCollider2D*>(c)) {
      const auto& pts = edge->points;
      // Four points give four segments when looped and three when open; a single point gives none.
      size_t n = pts.size(), count = edge->loop && n >= 3 ? n : (n >= 2 ? n - 1 : 0);
      for (size_t i = 0; i < count; ++i) {
        // The modulo joins the last point of a loop to the first.
        NavSegment s{m.apply(edge->offset + pts[i]), m.apply(edge->offset + pts[(i + 1) % n])};
        bounds.add(s.from);
        bounds.add(s.to);
        in.segments.push_back(s);
      }
    }
  }
  // With no usable collider the bounds keep their defaults instead of the inverted start values.
  if (bounds.any) {
    in.boundsMin = bounds.lo;
    in.boundsMax = bounds.hi;
  }
  return in;
}

}  // namespace rb
