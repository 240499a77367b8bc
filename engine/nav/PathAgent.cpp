#include "engine/nav/PathAgent.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/DestinationSetter.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Rigidbody2D.h"

namespace rb {

namespace {

constexpr int kMaxPath = 256;
constexpr int kMaxCorners = 4;
constexpr float kReplanDistance = 1.0f;  // a target that moved this far since the plan gets a new one
constexpr float kReplanPeriod = 1.0f;    // a moving target is planned for afresh at least this often
constexpr float kMinReplanGap = 0.25f;   // soft reasons to plan again wait this long
constexpr float kOptimisePeriod = 0.2f;  // how often the path is straightened where the agent can see
constexpr float kOffCorridor = 1.0f;     // pushed this far from its corridor, the agent plans again
constexpr float kCornerReached = 0.1f;
constexpr float kCornerRefresh = 0.1f;  // the corners ahead are found again at least this often

void ToRecast(Vec2 p, float* out) {
  out[0] = p.x;
  out[1] = 0;
  out[2] = p.y;
}
Vec2 FromRecast(const float* p) { return {p[0], p[2]}; }
float Distance2D(const float* a, const float* b) { return std::hypot(a[0] - b[0], a[2] - b[2]); }

}  // namespace

struct PathAgent::Corridor {
  Corridor() { path.init(kMaxPath); }
  dtPathCorridor path;
  bool valid = false;
  bool failureReported = false;
  // The corners ahead, found by string-pulling the corridor, the costliest step: kept for a few steps
  // while the agent drives towards the first one.
  float corners[kMaxCorners * 3] = {};
  unsigned char flags[kMaxCorners] = {};
  int count = 0;
  float age = 0;
  bool stale = true;
};

PathAgent::PathAgent() = default;

PathAgent::PathAgent(const PathAgent& o)
    : Component(o),
      canMove(o.canMove),
      maxSpeed(o.maxSpeed),
      acceleration(o.acceleration),
      turnSpeed(o.turnSpeed),
      enableRotation(o.enableRotation),
      stoppingDistance(o.stoppingDistance),
      slowdownDistance(o.slowdownDistance),
      destination_(o.destination_),
      hasDestination_(o.hasDestination_),
      destinationMoved_(o.hasDestination_) {}

PathAgent::~PathAgent() = default;

void PathAgent::reflect(Reflector& r) {
  r("canMove", canMove);
  r("maxSpeed", maxSpeed);
  r("acceleration", acceleration);
  r("turnSpeed", turnSpeed);
  r("enableRotation", enableRotation);
  r("stoppingDistance", stoppingDistance);
  r("slowdownDistance", slowdownDistance);
  // Live state for inspection; a destination written here is taken as SetDestination.
  Vec2 dest = destination_;
  r("destination", dest);
  if (dest != destination_) SetDestination(dest);
  bool path = hasPath_;
  r("hasPath", path);
  float stuck = stuck_;
  r("stuckSeconds", stuck);
}

void PathAgent::Awake() { body_ = GetComponent<Rigidbody2D>(); }

void PathAgent::OnDisable() {
  stopDriving();
  desired_ = {};
}

void PathAgent::SetDestination(Vec2 p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
    Log::Error("PathAgent on '", gameObject().name, "': destination is not a number; ignored");
    return;
  }
  if (hasDestination_ && p == destination_) return;
  destination_ = p;
  hasDestination_ = true;
  destinationMoved_ = true;
  reached_ = false;
}

void PathAgent::ClearDestination() {
  hasDestination_ = false;
  hasPath_ = false;
  reached_ = false;
}

NavMesh* PathAgent::mesh() const {
  Scene* s = gameObject().scene();
  NavMesh* m = s ? s->FindService<NavMesh>() : nullptr;
  return m && m->isBuilt() ? m : nullptr;
}

Rigidbody2D* PathAgent::body() {
  if (!body_) body_ = GetComponent<Rigidbody2D>();
  return body_.get();
}

void PathAgent::FixedUpdate() {
  const float dt = Time::deltaTime();
  if (!(dt > 0)) return;
  if (DestinationSetter* s = setter_.get(); s && s->isActiveAndEnabled()) s->Apply();
  const Vec2 pos = transform().position().xy();
  sinceReplan_ += dt;
  sinceOptimise_ += dt;

  // Progress over the last step against what it wanted then.
  const float wanted = lastWant_.magnitude() * dt;
  if (driving_ && canMove && lastWant_.magnitude() > 0.2f * maxSpeed &&
      (pos - lastPosition_).magnitude() < 0.25f * wanted)
    stuck_ += dt;
  else
    stuck_ = 0;
  lastPosition_ = pos;

  if (!canMove) {
    stopDriving();
    desired_ = lastWant_ = {};
    return;
  }
  desired_ = computeDesired(pos, dt);
  drive(desired_, dt);
  lastWant_ = desired_;
}

void PathAgent::stopDriving() {
  if (!driving_) return;
  driving_ = false;
  // Stop at once, unless someone else has pushed the body since our last write (a bounce): then the
  // push is physics' business.
  Rigidbody2D* rb = body();
  if (rb && rb->velocityStamp() == lastStamp_) {
    rb->setVelocity({});
    rb->setAngularVelocity(0);
  }
}

void PathAgent::drive(Vec2 want, float dt) {
  Rigidbody2D* rb = body();
  Transform& t = transform();
  if (enableRotation) {
    float heading = t.rotation();
    float turn = 0;
    if (want.sqrMagnitude() > 1e-6f) {
      float target = std::atan2(want.y, want.x) * kRad2Deg;
      turn = Mathf::Clamp(Mathf::DeltaAngle(heading, target), -turnSpeed * dt, turnSpeed * dt);
    }
    if (rb && rb->isSimulated() && !rb->freezeRotation)
      rb->setAngularVelocity(turn / dt);  // turns during the step, so contacts see the turn
    else if (turn != 0 && rb)
      rb->MoveRotation(heading + turn);  // the same for a body that physics does not turn: no teleport
    else if (turn != 0)
      t.setRotation(heading + turn);
  }
  if (rb && rb->isSimulated()) {
    rb->setVelocity(Vec2::MoveTowards(rb->velocity(), want, acceleration * dt));
    lastStamp_ = rb->velocityStamp();
  } else {
    // No body in a world: move the object itself.
    Vec2 v = Vec2::MoveTowards(lastWant_, want, acceleration * dt);
    Vec3 p = t.position();
    t.setPosition({p.x + v.x * dt, p.y + v.y * dt, p.z});
  }
  driving_ = true;
}

Vec2 PathAgent::computeDesired(Vec2 pos, float dt) {
  (void)dt;
  reached_ = false;
  if (!hasDestination_) {
    hasPath_ = false;
    steering_ = pos;
    return {};
  }
  float toEnd = 0;
  if (NavMesh* m = mesh()) {
    if (!followMesh(*m, pos, toEnd)) {
      hasPath_ = false;
      steering_ = pos;
      return {};
    }
  } else {
    steering_ = destination_;
    toEnd = Vec2::Distance(pos, destination_);
  }
  hasPath_ = true;
  if (toEnd <= stoppingDistance) {
    reached_ = true;
    return {};
  }
  Vec2 to = steering_ - pos;
  float d = to.magnitude();
  if (d < 1e-5f) return {};
  Vec2 dir = to / d;
  float speed = maxSpeed * std::min(1.0f, toEnd / std::max(slowdownDistance, 1e-3f));
  // Slow while facing away, so a car turns before it drives off sideways.
  if (enableRotation) speed *= Mathf::Clamp(Vec2::Dot(transform().right(), dir), 0.25f, 1.0f);
  return dir * speed;
}

bool PathAgent::replan(NavMesh& m, Vec2 pos) {
  if (!corridor_) corridor_ = std::make_unique<Corridor>();
  Corridor& c = *corridor_;
  dtNavMeshQuery* q = m.query();
  const dtQueryFilter* f = &m.filter();
  float p[3], d[3], sp[3], ep[3];
  const float ext[3] = {NavMesh::kSearchExtent, 1, NavMesh::kSearchExtent};
  ToRecast(pos, p);
  ToRecast(destination_, d);
  meshVersion_ = m.version();
  replanRequested_ = false;
  sinceReplan_ = 0;
  plannedDestination_ = destination_;
  c.valid = false;
  dtPolyRef start = 0, end = 0;
  q->findNearestPoly(p, ext, f, &start, sp);
  q->findNearestPoly(d, ext, f, &end, ep);
  dtPolyRef path[kMaxPath];
  int n = 0;
  if (start && end) q->findPath(start, end, sp, ep, f, path, &n, kMaxPath);
  if (n == 0) {
    if (!c.failureReported)
      Log::Error("PathAgent on '", gameObject().name, "': no way from (", pos.x, ", ", pos.y, ") to (",
                 destination_.x, ", ", destination_.y, ") on the navigation mesh; it stands");
    c.failureReported = true;
    return false;
  }
  c.failureReported = false;
  // Out of reach: head for the reachable point nearest to it.
  if (path[n - 1] != end) q->closestPointOnPoly(path[n - 1], ep, ep, nullptr);
  c.path.reset(start, sp);
  c.path.setCorridor(ep, path, n);
  c.valid = true;
  c.stale = true;
  return true;
}

bool PathAgent::followMesh(NavMesh& m, Vec2 pos, float& toEnd) {
  if (!corridor_) corridor_ = std::make_unique<Corridor>();
  Corridor& c = *corridor_;
  dtNavMeshQuery* q = m.query();
  const dtQueryFilter* f = &m.filter();
  float p[3];
  ToRecast(pos, p);

  bool hard = replanRequested_ || !c.valid || meshVersion_ != m.version();
  bool soft = false;
  if (!hard && destinationMoved_) {
    if (Vec2::Distance(destination_, plannedDestination_) > kReplanDistance || sinceReplan_ > kReplanPeriod) {
      soft = true;
    } else {
      float d[3];
      ToRecast(destination_, d);
      c.path.moveTargetPosition(d, q, f);
      // Blocked on its way over the mesh (a wall between the old and new target).
      if (Distance2D(c.path.getTarget(), d) > 0.1f) soft = true;
    }
  }
  if (!hard) {
    c.path.movePosition(p, q, f);
    if (Distance2D(c.path.getPos(), p) > kOffCorridor + m.agentRadius()) soft = true;
    if (!c.path.isValid(8, q, f)) hard = true;
  }
  if (hard || (soft && sinceReplan_ >= kMinReplanGap)) {
    if (!replan(m, pos)) return false;
  }
  destinationMoved_ = false;

  c.age += Time::deltaTime();
  const bool nearCorner = c.count > 0 && Vec2::Distance(pos, steering_) < 2 * kCornerReached;
  if (c.stale || nearCorner || c.age >= kCornerRefresh || c.count == 0) {
    dtPolyRef refs[kMaxCorners];
    c.count = c.path.findCorners(c.corners, c.flags, refs, kMaxCorners, q, f);
    if (c.count > 0 && sinceOptimise_ >= kOptimisePeriod) {
      sinceOptimise_ = 0;
      c.path.optimizePathVisibility(&c.corners[std::min(1, c.count - 1) * 3],
                                    30 * std::max(m.agentRadius(), 0.3f), q, f);
      c.count = c.path.findCorners(c.corners, c.flags, refs, kMaxCorners, q, f);
    }
    c.age = 0;
    c.stale = false;
  }
  const int n = c.count;
  // A moving destination: the last corner follows the corridor's end between refreshes.
  if (n > 0 && (c.flags[n - 1] & DT_STRAIGHTPATH_END)) dtVcopy(&c.corners[(n - 1) * 3], c.path.getTarget());
  if (n == 0) {
    steering_ = FromRecast(c.path.getTarget());
    toEnd = Vec2::Distance(pos, steering_);
    return true;
  }
  int k = 0;
  while (k < n - 1 && Vec2::Distance(pos, FromRecast(&c.corners[k * 3])) < kCornerReached) ++k;
  steering_ = FromRecast(&c.corners[k * 3]);
  if (c.flags[n - 1] & DT_STRAIGHTPATH_END) {
    toEnd = Vec2::Distance(pos, steering_);
    for (int i = k; i + 1 < n; ++i)
      toEnd += Vec2::Distance(FromRecast(&c.corners[i * 3]), FromRecast(&c.corners[(i + 1) * 3]));
  } else {
    toEnd = std::numeric_limits<float>::max();  // the end is further than the corners looked at
  }
  return true;
}

std::vector<Vec2> PathAgent::PathCorners() const {
  std::vector<Vec2> out;
  const Vec2 pos = transform().position().xy();
  out.push_back(pos);
  if (!hasPath_) return out;
  NavMesh* m = mesh();
  if (!m || !corridor_ || !corridor_->valid) {
    out.push_back(destination_);
    return out;
  }
  constexpr int kMax = 32;
  float corners[kMax * 3];
  unsigned char flags[kMax];
  dtPolyRef refs[kMax];
  int n = corridor_->path.findCorners(corners, flags, refs, kMax, m->query(), &m->filter());
  for (int i = 0; i < n; ++i) out.push_back(FromRecast(&corners[i * 3]));
  return out;
}

float PathAgent::remainingDistance() const {
  if (!hasPath_) return std::numeric_limits<float>::infinity();
  auto pts = PathCorners();
  float total = 0;
  for (size_t i = 1; i < pts.size(); ++i) total += Vec2::Distance(pts[i - 1], pts[i]);
  return total;
}

}  // namespace rb
