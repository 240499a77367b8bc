// The four collider shapes as Box2D pieces in their body's frame, with the checks that keep bad sizes
// and outlines away from Box2D's assertions.
#include <algorithm>
#include <cmath>

#include "engine/core/Str.h"
#include "engine/physics/WorldImpl.h"

namespace rb {

using detail::Finite;
using detail::kMinExtent;
using detail::ShapeDesc;

namespace {

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

float SignedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) a += Cross(p[i], p[(i + 1) % n]);
  return a * 0.5f;
}

// Drops points closer than Box2D's weld distance to their predecessor (and a closing duplicate).
void Weld(std::vector<Vec2>& p) {
  std::vector<Vec2> out;
  out.reserve(p.size());
  for (Vec2 v : p)
    if (out.empty() || (v - out.back()).magnitude() >= kMinExtent) out.push_back(v);
  while (out.size() > 1 && (out.back() - out.front()).magnitude() < kMinExtent) out.pop_back();
  p.swap(out);
}

bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
  float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool IsSimple(const std::vector<Vec2>& p) {
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a point
      if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
    }
  return true;
}

bool IsConvexCcw(const std::vector<Vec2>& p) {
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i)
    if (Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]) < -1e-6f) return false;
  return true;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// Ear clipping of a simple counter-clockwise outline.
bool Triangulate(const std::vector<Vec2>& p, std::vector<ShapeDesc>& out) {
  std::vector<size_t> idx(p.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  size_t guard = 0;
  while (idx.size() > 3) {
    if (++guard > p.size() * p.size()) return false;
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      size_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
      Vec2 a = p[ia], b = p[ib], c = p[ic];
      if (Cross(b - a, c - b) <= 0) continue;  // reflex or flat corner
      bool empty = true;
      for (size_t k : idx)
        if (k != ia && k != ib && k != ic && InTriangle(p[k], a, b, c)) {
          empty = false;
          break;
        }
      if (!empty) continue;
      if (Cross(b - a, c - a) * 0.5f > 1e-6f) {
        ShapeDesc s;
        s.kind = ShapeDesc::Kind::Polygon;
        s.v[0] = a, s.v[1] = b, s.v[2] = c;
        s.count = 3;
        out.push_back(s);
      }
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) return false;
  }
  Vec2 a = p[idx[0]], b = p[idx[1]], c = p[idx[2]];
  if (Cross(b - a, c - a) * 0.5f > 1e-6f) {
    ShapeDesc s;
    s.v[0] = a, s.v[1] = b, s.v[2] = c;
    s.count = 3;
    out.push_back(s);
  }
  return true;
}

}  // namespace

void BoxCollider2D::appendShapeKey(detail::ShapeKey& key) const {
  key.put(offset);
  key.put(size);
}

bool BoxCollider2D::buildShapes(const Affine2& m, std::vector<ShapeDesc>& out, std::string& error) const {
  Vec2 h = size * 0.5f;
  ShapeDesc s;
  s.kind = ShapeDesc::Kind::Polygon;
  s.count = 4;
  s.v[0] = m.apply(offset + Vec2{-h.x, -h.y});
  s.v[1] = m.apply(offset + Vec2{h.x, -h.y});
  s.v[2] = m.apply(offset + Vec2{h.x, h.y});
  s.v[3] = m.apply(offset + Vec2{-h.x, h.y});
  for (int i = 0; i < 4; ++i)
    if (!Finite(s.v[static_cast<size_t>(i)])) {
      error = Concat("size ", detail::Text(size), " or offset ", detail::Text(offset), " is not a number");
      return false;
    }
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
  if (s.radius < kMinExtent * 0.5f) {
    error = Concat("radius ", radius, " is too small");
    return false;
  }
  out.push_back(s);
  return true;
}

void PolygonCollider2D::appendShapeKey(detail::ShapeKey& key) const {
  key.put(offset);
  for (Vec2 p : points) key.put(p);
}

bool PolygonCollider2D::buildShapes(const Affine2& m, std::vector<ShapeDesc>& out, std::string& error) const {
  std::vector<Vec2> p;
  p.reserve(points.size());
  for (Vec2 v : points) {
    Vec2 w = m.apply(offset + v);
    if (!Finite(w)) {
      error = Concat("point ", detail::Text(v), " is not a number");
      return false;
    }
    p.push_back(w);
  }
  Weld(p);
  if (p.size() < 3) {
    error = Concat("an outline needs at least 3 distinct points, it has ", p.size());
    return false;
  }
  float area = SignedArea(p);
  if (std::fabs(area) < 1e-5f) {
    error = "the outline has no area";
    return false;
  }
  if (area < 0) std::reverse(p.begin(), p.end());
  if (!IsSimple(p)) {
    error = "the outline crosses itself";
    return false;
  }
  if (IsConvexCcw(p) && p.size() <= static_cast<size_t>(b2_maxPolygonVertices)) {
    ShapeDesc s;
    s.kind = ShapeDesc::Kind::Polygon;
    s.count = static_cast<int>(p.size());
    std::copy(p.begin(), p.end(), s.v.begin());
    out.push_back(s);
    return true;
  }
  size_t before = out.size();
  if (!Triangulate(p, out) || out.size() == before) {
    out.resize(before);
    error = "the outline could not be split into triangles";
    return false;
  }
  return true;
}

void EdgeCollider2D::appendShapeKey(detail::ShapeKey& key) const {
  key.put(offset);
  key.put(loop ? 1.0f : 0.0f);
  for (Vec2 p : points) key.put(p);
}

bool EdgeCollider2D::buildShapes(const Affine2& m, std::vector<ShapeDesc>& out, std::string& error) const {
  std::vector<Vec2> p;
  p.reserve(points.size());
  for (Vec2 v : points) {
    Vec2 w = m.apply(offset + v);
    if (!Finite(w)) {
      error = Concat("point ", detail::Text(v), " is not a number");
      return false;
    }
    p.push_back(w);
  }
  const size_t n = p.size();
  const size_t segments = loop && n >= 3 ? n : (n >= 2 ? n - 1 : 0);
  size_t before = out.size();
  for (size_t i = 0; i < segments; ++i) {
    Vec2 a = p[i], b = p[(i + 1) % n];
    if ((b - a).magnitude() < kMinExtent) continue;
    ShapeDesc s;
    s.kind = ShapeDesc::Kind::Edge;
    s.v[0] = a, s.v[1] = b;
    s.count = 2;
    out.push_back(s);
  }
  if (out.size() == before) {
    error = Concat("a line needs at least 2 distinct points, it has ", n);
    return false;
  }
  return true;
}

}  // namespace rb
