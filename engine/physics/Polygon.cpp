/*
 * Tests, cleans and splits plane outlines held as point lists whose last point joins back to the
 * first. The geometry rests on the sign of a 2D cross product, positive for a left turn. Order
 * matters: IsConvexCcw and Triangulate expect a counter-clockwise outline and do not look for
 * crossings, so callers settle SignedArea and IsSimple first.
 */
#include "engine/physics/Polygon.h"

#include <cmath>

namespace rb::polygon {

namespace {

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// The comparisons are strict, so segments that only touch, or lie on one line, do not count as
// crossing.
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
  float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

constexpr float kSliver = 1e-6f;

}  // namespace

float SignedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) a += Cross(p[i], p[(i + 1) % n]);
  return a * 0.5f;
}

void Weld(std::vector<Vec2>& p, float minDistance) {
  std::vector<Vec2> out;
  out.reserve(p.size());
  // Distance runs from the last point kept: with a minimum of 0.01, x = 0, 0.006, 0.012 keeps 0
  // and 0.012.
  for (Vec2 v : p)
    if (out.empty() || (v - out.back()).magnitude() >= minDistance) out.push_back(v);
  while (out.size() > 1 && (out.back() - out.front()).magnitude() < minDistance) out.pop_back();
  p.swap(out);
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

// Ear clipping: cuts off a convex corner with no other outline point in it until three remain. On
// false, `out` may already hold some triangles.
bool Triangulate(const std::vector<Vec2>& p, std::vector<std::array<Vec2, 3>>& out) {
  if (p.size() < 3) return false;
  std::vector<size_t> idx(p.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  auto emit = [&](Vec2 a, Vec2 b, Vec2 c) {
    // A sliver is not emitted, but its corner is still removed, so clipping goes on.
    if (Cross(b - a, c - a) * 0.5f > kSliver) out.push_back({a, b, c});
  };
  while (idx.size() > 3) {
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
      emit(a, b, c);
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) return false;  // each pass removes one corner, so this ends
  }
  emit(p[idx[0]], p[idx[1]], p[idx[2]]);
  return true;
}

}  // namespace rb::polygon
