// The four collider shapes as Box2D pieces in their body's frame, with the checks that keep bad sizes
// and outlines away from Box2D's assertions.
#include <algorithm>
#include <cmath>

#include "engine/core/Str.h"
#include "engine/physics/Polygon.h"
#include "engine/physics/WorldImpl.h"

namespace rb {

using detail::Finite;
using detail::kMinExtent;
using detail::ShapeDesc;

namespace {

// The outline's points in the body's frame; false (with the reason) when one is not a number.
bool MapPoints(const Affine2& m, Vec2 offset, const std::vector<Vec2>& points, std::vector<Vec2>& out,
               std::string& error) {
  out.reserve(points.size());
  for (Vec2 v : points) {
    // The offset is added before the matrix, so it scales and turns with the object.
    Vec2 w = m.apply(offset + v);
    if (!Finite(w)) {
      error = Concat("point ", detail::Text(v), " is not a number");
      // `out` keeps the points mapped so far; both callers give up and discard it.
      return false;
    }
    out.push_back(w);
  }
  return true;
}

}  // namespace

// The key must put every field buildShapes reads, in a fixed order. A field left out could change
// without the shape being rebuilt.
void BoxCollider2D::appendShapeKey(detail::ShapeKey& key) const {
  key.put(offset);
  key.put(size);
}

bool BoxCollider2D::buildShapes(const Affine2& m, std::vector<ShapeDesc>& out, std::string& error) const {
  Vec2 h = size * 0.5f;
  ShapeDesc s;
  s.kind = ShapeDesc::Kind::Polygon;
  s.count = 4;
  // With size (2, 1), offset (0.5, 0) and an identity matrix, the corners run from (-0.5, -0.5)
  // through (1.5, -0.5) and (1.5, 0.5) to (-0.5, 0.5).
  s.v[0] = m.apply(offset + Vec2{-h.x, -h.y});
  s.v[1] = m.apply(offset + Vec2{h.x, -h.y});
  s.v[2] = m.apply(offset + Vec2{h.x, h.y});
  s.v[3] = m.apply(offset + Vec2{-h.x, h.y});
  // Must come before the size test: a NaN length compares false with `<` and would pass it.
  for (int i = 0; i < 4; ++i)
    if (!Finite(s.v[static_cast<size_t>(i)])) {
      error = Concat("size ", detail::Text(size), " or offset ", detail::Text(offset), " is not a number");
      return false;
    }
  // Sides are measured after mapping, so a box of good size on an object scaled almost to nothing
  // is refused too.
  if ((s.v[1] - s.v[0]).magnitude() < kMinExtent || (s.v[3] - s.v[0]).magnitude() < kMinExtent) {
    error = Concat("size ", detail::Text(size), " is too small");
    return false;
  }
  out.push_back(s);
  return true;
}

void CircleCollider2D::appendShapeKey(detail::ShapeKey& key) const {
  key.put(offset);
  key.put(radius);
}

bool CircleCollider2D::buildShapes(const Affine2& m, std::vector<ShapeDesc>& out, std::string& error) const {
  // Box2D has no ellipses, so the larger axis scale wins: radius 0.5 under a scale of (2, 3)
  // becomes 1.5.
  float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
  ShapeDesc s;
  s.kind = ShapeDesc::Kind::Circle;
  s.v[0] = m.apply(offset);
  s.count = 1;
  s.radius = radius * std::max(sx, sy);
  if (!Finite(s.v[0]) || !std::isfinite(s.radius)) {
    error = Concat("radius ", radius, " or offset ", detail::Text(offset), " is not a number");
    return false;
  }
  // Half the minimum, because the diameter is what has to reach kMinExtent. A negative radius ends
  // up here as well.
  if (s.radius < kMinExtent * 0.5f) {
    error = Concat("radius ", radius, " is too small");
    return false;
  }
  out.push_back(s);
  return true;
}

void PolygonCollider2D::appendShapeKey(detail::ShapeKey& key) const {
  key.put(offset);
  // The number of points is not stored apart: ShapeKey also compares lengths, so a removed point
  // counts as a change.
  for (Vec2 p : points) key.put(p);
}

bool PolygonCollider2D::buildShapes(const Affine2& m, std::vector<ShapeDesc>& out, std::string& error) const {
  std::vector<Vec2> p;
  if (!MapPoints(m, offset, points, p, error)) return false;
  // Welding follows the mapping, so kMinExtent is measured in the body's frame, after scaling.
  polygon::Weld(p, kMinExtent);
  if (p.size() < 3) {
    error = Concat("an outline needs at least 3 distinct points, it has ", p.size());
    return false;
  }
  float area = polygon::SignedArea(p);
  if (std::fabs(area) < 1e-5f) {
    error = "the outline has no area";
    return false;
  }
  // A clockwise outline, or one mirrored by a negative scale, has negative area: (0, 0), (0, 1),
  // (1, 1), (1, 0) gives -1. The tests and the triangulation below need it counter-clockwise.
  if (area < 0) std::reverse(p.begin(), p.end());
  if (!polygon::IsSimple(p)) {
    error = "the outline crosses itself";
    return false;
  }
  // The size limit also guards the copy, as s.v holds just b2_maxPolygonVertices points. A convex
  // outline with more corners is split into triangles instead.
  if (polygon::IsConvexCcw(p) && p.size() <= static_cast<size_t>(b2_maxPolygonVertices)) {
    ShapeDesc s;
    s.kind = ShapeDesc::Kind::Polygon;
    s.count = static_cast<int>(p.size());
    std::copy(p.begin(), p.end(), s.v.begin());
    out.push_back(s);
    return true;
  }
  std::vector<std::array<Vec2, 3>> triangles;
  // Triangulate can succeed with no output when every triangle was a sliver, hence the second
  // test.
  if (!polygon::Triangulate(p, triangles) || triangles.empty()) {
    error = "the outline could not be split into triangles";
    return false;
  }
  for (const auto& t : triangles) {
    ShapeDesc s;
    s.kind = ShapeDesc::Kind::Polygon;
    std::copy(t.begin(), t.end(), s.v.begin());
    s.count = 3;
    out.push_back(s);
  }
  return true;
}

void EdgeCollider2D::appendShapeKey(detail::ShapeKey& key) const {
  key.put(offset);
  // The key stores floats only. Toggling loop changes the segments while the points stay the same,
  // so it needs its own entry.
  key.put(loop ? 1.0f : 0.0f);
  for (Vec2 p : points) key.put(p);
}

bool EdgeCollider2D::buildShapes(const Affine2& m, std::vector<ShapeDesc>& out, std::string& error) const {
  std::vector<Vec2> p;
  if (!MapPoints(m, offset, points, p, error)) return false;
  const size_t n = p.size();
  // Four points give 4 segments when looped and 3 when open. Two points count as open even with
  // loop set, or the same segment would be made twice; fewer give none.
  const size_t segments = loop && n >= 3 ? n : (n >= 2 ? n - 1 : 0);
  size_t before = out.size();
  for (size_t i = 0; i < segments; ++i) {
    Vec2 a = p[i], b = p[(i + 1) % n];
    // A segment that is too short is skipped without joining its neighbours, which leaves a gap
    // smaller than kMinExtent.
    if ((b - a).magnitude() < kMinExtent) continue;
    ShapeDesc s;
    s.kind = ShapeDesc::Kind::Edge;
    s.v[0] = a, s.v[1] = b;
    s.count = 2;
    out.push_back(s);
  }
  // `out` may hold pieces from before this call, so its growth is tested, not whether it is empty.
  if (out.size() == before) {
    error = Concat("a line needs at least 2 distinct points, it has ", n);
    return false;
  }
  return true;
}

}  // namespace rb
