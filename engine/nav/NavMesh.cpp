// Building the navigation mesh of a flat arena with Recast, and the Detour queries on it.
//
// The floor is one rectangle; obstacles are cut out of the compact heightfield as null areas before
// erosion, so erosion grows them (and the floor's edge) by the agent radius. Raised boxes over a single
// floor quad would be hollow to Recast and agents would end up inside them.
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <chrono>
#include <cmath>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/physics/DebugDraw.h"
#include "engine/physics/Polygon.h"

namespace rb {

namespace {

constexpr float kFloorHeight = 0.5f;  // the floor sits at y = 0 in a slab this thick
constexpr float kCellHeight = 0.1f;
// Set on the polygons in Build and included by the filter in the constructor; the two must share a
// bit or queries find nothing.
constexpr std::uint16_t kWalkFlag = 1;

// One overload per Recast type, so an RcPtr frees its object with the matching function on each
// early return of Build.
struct RcFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RcFree>;

// Recast's errors go to the game's log.
class LogContext final : public rcContext {
 public:
  LogContext() : rcContext(true) { enableTimer(false); }

 protected:
  // Warnings and progress messages are dropped; msg is passed on with its length.
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR)
      Log::Error("NavMesh: Recast: ", std::string_view(msg, static_cast<size_t>(len)));
  }
};

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

void ToRecast(Vec2 p, float* out, float y = 0) {
  out[0] = p.x;
  out[1] = y;
  out[2] = p.y;
}

// Turns the cells inside a convex outline into null area. The height range -0.5 to 0.5 encloses
// the floor at 0, so the floor's cells are caught.
void MarkConvex(rcContext& ctx, const std::vector<Vec2>& pts, rcCompactHeightfield& chf) {
  std::vector<float> v(pts.size() * 3);
  for (size_t i = 0; i < pts.size(); ++i) ToRecast(pts[i], &v[i * 3]);
  rcMarkConvexPolyArea(&ctx, v.data(), static_cast<int>(pts.size()), -kFloorHeight, kFloorHeight,
                       RC_NULL_AREA, chf);
}

// The corners run counter-clockwise for a positive size; a size negative on one axis reverses
// them, which MarkOutline corrects.
std::vector<Vec2> BoxCorners(const NavBox& b) {
  Affine2 m = Affine2::TRS(b.centre, b.rotation, {1, 1});
  Vec2 h = b.size * 0.5f;
  return {m.apply({-h.x, -h.y}), m.apply({h.x, -h.y}), m.apply({h.x, h.y}), m.apply({-h.x, h.y})};
}

// Marks an outline of any shape: convex as it is, concave by its triangles.
bool MarkOutline(rcContext& ctx, std::vector<Vec2> pts, rcCompactHeightfield& chf) {
  // One bad coordinate rejects the whole outline, and the caller counts it as skipped.
  for (Vec2 p : pts)
    if (!Finite(p)) return false;
  polygon::Weld(pts, 1e-3f);
  // Counted after welding, which can leave fewer points than were passed in.
  if (pts.size() < 3) return false;
  // The convexity test below expects counter-clockwise order, so a clockwise outline, whose signed
  // area is negative, is turned round first.
  if (polygon::SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
  if (polygon::IsConvexCcw(pts)) {
    MarkConvex(ctx, pts, chf);
    return true;
  }
  std::vector<std::array<Vec2, 3>> tris;
  // An outline that crosses itself has no clear inside, so it is refused rather than cut into
  // triangles.
  if (!polygon::IsSimple(pts) || !polygon::Triangulate(pts, tris)) return false;
  for (const auto& t : tris) MarkConvex(ctx, {t[0], t[1], t[2]}, chf);
  return true;
}

void ToVec(const float* p, Vec2& out) { out = {p[0], p[2]}; }

}  // namespace

// For a car of 1.0 x 0.6 this is half of 1.166, about 0.583.
float NavAgentRadiusFor(Vec2 carSize) { return 0.5f * std::hypot(carSize.x, carSize.y); }

// The filter is made once and survives Clear and rebuilds, so filter() can be dereferenced even
// without a mesh.
NavMesh::NavMesh(Scene&) : filter_(std::make_unique<dtQueryFilter>()) {
  filter_->setIncludeFlags(kWalkFlag);
  filter_->setExcludeFlags(0);
}

NavMesh::~NavMesh() { Clear(); }

// Frees the query before the mesh it points into. Detour's free functions accept null, so this
// also works before the first build. The version rises even if nothing was built, while
// agentRadius_ and lastBuildMs_ keep the values of the last successful build.
void NavMesh::Clear() {
  dtFreeNavMeshQuery(query_);
  query_ = nullptr;
  dtFreeNavMesh(mesh_);
  mesh_ = nullptr;
  ++version_;
}

bool NavMesh::isBuilt() const { return mesh_ != nullptr; }

int NavMesh::polygonCount() const {
  if (!mesh_) return 0;
  // The cast picks Detour's public const getTile; the non-const overload is private. A mesh made
  // from a single tile keeps it in slot 0.
  const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(0);
  return tile && tile->header ? tile->header->polyCount : 0;
}

// Runs Recast's stages in order (heightfield, compact heightfield, obstacles, erosion, regions,
// contours, polygons), then packs the result for Detour. The old mesh goes first, so a failure at
// any stage leaves the scene without one, and pointers taken from query() before the call are
// dead.
bool NavMesh::Build(const NavBuildInput& in) {
  const auto started = std::chrono::steady_clock::now();
  Clear();
  Vec2 lo = in.boundsMin, hi = in.boundsMax;
  // Swapped bounds give a negative side, so this test refuses them too.
  if (!Finite(lo) || !Finite(hi) || hi.x - lo.x < 0.5f || hi.y - lo.y < 0.5f) {
    Log::Error("NavMesh: the floor from ", lo.x, ", ", lo.y, " to ", hi.x, ", ", hi.y,
               " is empty or not a number; no navigation mesh");
    return false;
  }
  float radius = in.agentRadius;
  if (!std::isfinite(radius) || radius < 0) {
    Log::Error("NavMesh: agent radius ", radius, " is not valid; using 0");
    radius = 0;
  }
  float cs = in.cellSize;
  if (!std::isfinite(cs) || cs < 0.01f) {
    Log::Error("NavMesh: cell size ", cs, " is not valid; using 0.1");
    cs = 0.1f;
  }
  // Computed in double; a 14 x 8 floor at 0.1 comes to 11,200 cells.
  double cells = static_cast<double>(hi.x - lo.x) * (hi.y - lo.y) / (static_cast<double>(cs) * cs);
  // A limit below 100 or not finite falls back to the default of a million.
  const double maxCells = std::isfinite(in.maxCells) && in.maxCells >= 100 ? in.maxCells : 1'000'000;
  if (cells > maxCells) {
    // Solves area / cs² = maxCells for cs: a 200 x 100 floor at 0.1 would need 2,000,000 cells, so
    // cs becomes the root of 20,000 / 1,000,000, about 0.141.
    cs = static_cast<float>(std::sqrt(static_cast<double>(hi.x - lo.x) * (hi.y - lo.y) / maxCells));
    Log::Info("NavMesh: the floor of ", hi.x - lo.x, " x ", hi.y - lo.y, " is large; cell size raised to ",
              cs);
  }

  rcConfig cfg{};
  cfg.cs = cs;
  cfg.ch = kCellHeight;
  cfg.walkableSlopeAngle = 45;
  // Height and climb are counted in cells of kCellHeight: 0.3 and 0.1 units.
  cfg.walkableHeight = 3;
  cfg.walkableClimb = 1;
  // Rounded up to whole cells so that the margin is not narrower than the radius: 0.583 at a cell
  // size of 0.1 gives 6 cells, or 0.6 units.
  cfg.walkableRadius = static_cast<int>(std::ceil(radius / cs));
  // Zero turns off the splitting of long border edges.
  cfg.maxEdgeLen = 0;
  cfg.maxSimplificationError = 1.0f;
  // Both areas are in cells: isolated regions under 8 cells are dropped, and regions under 20 are
  // merged into a neighbour where possible. In world units they grow with the square of the cell
  // size.
  cfg.minRegionArea = 8;
  cfg.mergeRegionArea = 20;
  // Six is also Detour's limit; dtCreateNavMeshData refuses polygons with more vertices.
  cfg.maxVertsPerPoly = 6;
  ToRecast(lo, cfg.bmin, -kFloorHeight);
  ToRecast(hi, cfg.bmax, kFloorHeight);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  LogContext ctx;
  RcPtr<rcHeightfield> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    Log::Error("NavMesh: could not create a heightfield of ", cfg.width, " x ", cfg.height, " cells");
    return false;
  }
  // The floor as two triangles; areas are given, so their winding does not matter.
  float floor[12];
  ToRecast(lo, &floor[0]);
  ToRecast({hi.x, lo.y}, &floor[3]);
  ToRecast(hi, &floor[6]);
  ToRecast({lo.x, hi.y}, &floor[9]);
  const int tris[6] = {0, 2, 1, 0, 3, 2};
  const unsigned char areas[2] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
  if (!rcRasterizeTriangles(&ctx, floor, 4, tris, areas, 2, *hf, cfg.walkableClimb)) return false;

  RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
    return false;
  // The later stages read the compact form, so the full heightfield's memory is released early.
  hf.reset();

  int skipped = 0;
  for (const NavBox& b : in.boxes) {
    if (!Finite(b.centre) || !Finite(b.size) || !std::isfinite(b.rotation)) {
      ++skipped;
      continue;
    }
    // At a multiple of 180 degrees the box is parallel to the axes and can be marked from its two
    // extreme corners. Other angles, 90 included, go through the outline.
    if (std::fmod(std::fabs(b.rotation), 180.0f) == 0) {
      float bmin[3], bmax[3];
      // Taken as absolute values so that a negative size cannot swap the minimum and maximum
      // corners.
      Vec2 h = {std::fabs(b.size.x) * 0.5f, std::fabs(b.size.y) * 0.5f};
      ToRecast(b.centre - h, bmin, -kFloorHeight);
      ToRecast(b.centre + h, bmax, kFloorHeight);
      rcMarkBoxArea(&ctx, bmin, bmax, RC_NULL_AREA, *chf);
    } else if (!MarkOutline(ctx, BoxCorners(b), *chf)) {
      ++skipped;
    }
  }
  for (const NavCircle& c : in.circles) {
    if (!Finite(c.centre) || !std::isfinite(c.radius) || c.radius <= 0) {
      ++skipped;
      continue;
    }
    float pos[3];
    // The cylinder starts at -0.5 and is 1 high, so the floor at 0 lies in its middle.
    ToRecast(c.centre, pos, -kFloorHeight);
    rcMarkCylinderArea(&ctx, pos, c.radius, 2 * kFloorHeight, RC_NULL_AREA, *chf);
  }
  for (const auto& p : in.polygons)
    if (!MarkOutline(ctx, p, *chf)) ++skipped;
  // Thin walls become strips at least two cells wide, so they cover cell centres.
  const float halfWidth = std::max(cs, 0.05f);
  for (const NavSegment& s : in.segments) {
    Vec2 d = s.to - s.from;
    if (!Finite(s.from) || !Finite(s.to) || d.magnitude() < 1e-4f) {
      ++skipped;
      continue;
    }
    // The strip also reaches halfWidth past both ends, so walls that share an end point overlap at
    // the corner. With halfWidth 0.1, a wall from (0, 0) to (2, 0) covers (-0.1, -0.1) to (2.1,
    // 0.1).
    Vec2 n = Vec2{-d.y, d.x}.normalized() * halfWidth;
    Vec2 t = d.normalized() * halfWidth;
    MarkConvex(ctx, {s.from - t - n, s.to + t - n, s.to + t + n, s.from - t + n}, *chf);
  }
  // A skipped obstacle does not fail the build; its ground stays walkable in the mesh.
  if (skipped > 0) Log::Error("NavMesh: ", skipped, " obstacle(s) with bad or empty shapes were left out");

  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
  // rcBuildRegions reads this distance field, so it must be built first, and from the eroded area.
  if (!rcBuildDistanceField(&ctx, *chf)) return false;
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
  RcPtr<rcContourSet> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return false;
  RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return false;
  // Recast can succeed with an empty result, for example when erosion uses up all the floor.
  if (pmesh->npolys == 0) {
    Log::Error("NavMesh: the obstacles leave no room for an agent of radius ", radius,
               "; no navigation mesh");
    return false;
  }
  // Every polygon needs a flag: the default query filter rejects polygons whose flags are 0.
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = kWalkFlag;

  // The vertices are still in grid cells; bmin, cs and ch let Detour turn them into world units.
  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
  params.walkableRadius = radius;
  params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    Log::Error("NavMesh: Detour could not pack the mesh of ", pmesh->npolys, " polygons");
    return false;
  }
  mesh_ = dtAllocNavMesh();
  // Once init succeeds the mesh owns data and frees it, as DT_TILE_FREE_DATA asks. Until then the
  // buffer belongs to this function, which frees it on failure.
  if (!mesh_ || dtStatusFailed(mesh_->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    dtFreeNavMesh(mesh_);
    mesh_ = nullptr;
    Log::Error("NavMesh: Detour could not load the mesh");
    return false;
  }
  query_ = dtAllocNavMeshQuery();
  // 2048 is the number of search nodes; a search that runs out of them returns a partial path.
  if (!query_ || dtStatusFailed(query_->init(mesh_, 2048))) {
    // Clear also drops the loaded mesh, so isBuilt() does not report a mesh that has no query.
    Clear();
    Log::Error("NavMesh: Detour could not create a query");
    return false;
  }
  agentRadius_ = radius;
  lastBuildMs_ =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  return true;
}

bool NavMesh::SamplePosition(Vec2 p, float maxDistance, Vec2* onMesh) const {
  if (!query_ || !Finite(p) || !std::isfinite(maxDistance) || maxDistance < 0) return false;
  // The vertical reach of 1 is ample, as the mesh is flat and near height 0.
  float centre[3], ext[3] = {maxDistance, 1, maxDistance}, nearest[3];
  ToRecast(p, centre);
  dtPolyRef ref = 0;
  // Finding nothing is not an error for Detour, so the polygon reference is tested as well.
  if (dtStatusFailed(query_->findNearestPoly(centre, ext, filter_.get(), &ref, nearest)) || !ref)
    return false;
  Vec2 q;
  ToVec(nearest, q);
  // The search area is a box, whose corners lie beyond maxDistance: with 1, a point off by (0.9,
  // 0.9) is 1.27 away and is refused here.
  if (Vec2::Distance(p, q) > maxDistance) return false;
  if (onMesh) *onMesh = q;
  return true;
}

bool NavMesh::FindPath(Vec2 from, Vec2 to, std::vector<Vec2>& corners) const {
  corners.clear();
  if (!query_ || !Finite(from) || !Finite(to)) return false;
  float a[3], b[3], ext[3] = {kSearchExtent, 1, kSearchExtent}, sa[3], sb[3];
  ToRecast(from, a);
  ToRecast(to, b);
  dtPolyRef ra = 0, rb = 0;
  // The status can be ignored: on failure or with nothing in reach the reference stays 0, which is
  // tested below.
  query_->findNearestPoly(a, ext, filter_.get(), &ra, sa);
  query_->findNearestPoly(b, ext, filter_.get(), &rb, sb);
  if (!ra || !rb) return false;
  // Limits both the polygons and the corners of a path; a longer corridor is cut off, not failed.
  constexpr int kMax = 256;
  dtPolyRef path[kMax];
  int n = 0;
  if (dtStatusFailed(query_->findPath(ra, rb, sa, sb, filter_.get(), path, &n, kMax)) || n == 0) return false;
  // The corridor ends in another polygon when the goal cannot be reached or the path was cut
  // short. The end then moves to that polygon's point closest to the goal.
  if (path[n - 1] != rb) query_->closestPointOnPoly(path[n - 1], sb, sb, nullptr);
  float straight[kMax * 3];
  int count = 0;
  if (dtStatusFailed(query_->findStraightPath(sa, sb, path, n, straight, nullptr, nullptr, &count, kMax)))
    return false;
  // The first corner is the start itself, moved onto the mesh.
  for (int i = 0; i < count; ++i) {
    Vec2 v;
    ToVec(&straight[i * 3], v);
    corners.push_back(v);
  }
  return !corners.empty();
}

std::vector<std::vector<Vec2>> NavMesh::PolygonOutlines() const {
  std::vector<std::vector<Vec2>> out;
  if (!mesh_) return out;
  const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(0);
  if (!tile || !tile->header) return out;
  for (int i = 0; i < tile->header->polyCount; ++i) {
    const dtPoly& poly = tile->polys[i];
    // Off-mesh connections are links between two points and have no outline.
    if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
    std::vector<Vec2> outline(poly.vertCount);
    for (int k = 0; k < poly.vertCount; ++k)
      ToVec(&tile->verts[poly.verts[k] * 3], outline[static_cast<size_t>(k)]);
    out.push_back(std::move(outline));
  }
  return out;
}

void NavMesh::DrawDebug(DebugDraw& draw) const {
  for (const auto& p : PolygonOutlines())
    draw.Polygon(p.data(), static_cast<int>(p.size()), DebugColours::kNavMesh);
}

}  // namespace rb
