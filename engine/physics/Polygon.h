// Plane polygon helpers shared by the collider shapes and the navigation mesh: area, welding of
// near points, self-crossing and convexity tests, and ear-clipping triangulation.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Math.h"

namespace rb::polygon {

// Positive for counter-clockwise outlines.
float SignedArea(const std::vector<Vec2>& p);
// Drops points closer than `minDistance` to their predecessor, and a closing duplicate.
void Weld(std::vector<Vec2>& p, float minDistance);
// No two non-neighbouring sides cross.
bool IsSimple(const std::vector<Vec2>& p);
bool IsConvexCcw(const std::vector<Vec2>& p);
// Triangles (counter-clockwise) of a simple counter-clockwise outline; slivers are dropped.
bool Triangulate(const std::vector<Vec2>& p, std::vector<std::array<Vec2, 3>>& out);

}  // namespace rb::polygon
