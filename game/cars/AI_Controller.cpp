#include "game/cars/AI_Controller.h"

#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "game/Types.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/SpawnPoint.h"
#include "game/cars/AIManager.h"
#include "game/cars/PlayerController.h"

namespace rb::game {

namespace {

Vec2 Flat(const Transform& t) { return t.position().xy(); }

// A point this close to the navigation mesh is on it.
constexpr float kOnMesh = 0.1f;

}  // namespace

void AI_Controller::reflect(Reflector& r) {
  MyActorController::reflect(r);
  r("destinationSetter", destinationSetter);
  r("path", path);
  r("detectionRange", detectionRange);
  r("attackingRange", attackingRange);
  r("detectionRate", detectionRate);
  r("AggressionDuration", AggressionDuration);
  r("AttackingMode", AttackingMode);
  r("CanLookForEnemies", CanLookForEnemies);
  r("tempTrans", tempTrans);
  r("stuckTimeout", stuckTimeout);
  r("stuckDistance", stuckDistance);
  r("backOffSeconds", backOffSeconds);
  r("backOffSpeed", backOffSpeed);
  r("reachSlack", reachSlack);
}

void AI_Controller::Awake() { AssignCarSprite(); }

void AI_Controller::Init() {
  path = GetComponent<PathAgent>();
  destinationSetter = GetComponent<DestinationSetter>();
  if ((!path || !destinationSetter) && !missingAgentReported_) {
    missingAgentReported_ = true;
    Log::Error("AI_Controller on '", gameObject().name,
               "': no path-finding agent or destination setter; the car cannot drive");
  }
  progressAnchor_ = Flat(transform());
  drivenWithoutProgress_ = 0;
  // Spread the cars' scans: the golden-ratio sequence keeps any number of cars evenly apart.
  scanPhase_ = 0;
  if (AIManager* m = AIManager::instance.get()) {
    const int index = m->IndexOf(*this);
    if (index > 0) scanPhase_ = std::fmod(index * 0.6180339887, 1.0) * detectionRate;
  }
  StartRoutine(SearchForOponent(detectionRate));
}

void AI_Controller::FixedUpdate() {
  PathAgent* agent = path.get();
  if (!agent) return;
  if (backingOff_) {
    // A knock-back or a halt took the car over: the back-off gives way.
    if (!canMove) {
      backingOff_ = false;
      backOffLeft_ = 0;
      agent->canMove = false;
      return;
    }
    backOffLeft_ -= Time::deltaTime();
    backedFor_ += Time::deltaTime();
    agent->canMove = false;
    if (auto* body = GetComponent<Rigidbody2D>()) {
      body->setVelocity(transform().right() * -backOffSpeed);
      body->setAngularVelocity(0);
    }
    // Out of a pocket the mesh leaves out, the way it came in: reverse on until back on the mesh.
    if (backOffLeft_ <= 0 && (OnMesh() || backedFor_ >= 4 * backOffSeconds)) EndBackOff();
    return;
  }
  agent->canMove = canMove;
  TrackProgress(*agent);
  if (canMove && (agent->stuckSeconds() > stuckTimeout || drivenWithoutProgress_ > stuckTimeout))
    StartBackOff();
}

const NavMesh* AI_Controller::Mesh() const {
  const Scene* scene = gameObject().scene();
  const NavMesh* mesh = scene ? scene->FindService<NavMesh>() : nullptr;
  return mesh && mesh->isBuilt() ? mesh : nullptr;
}

bool AI_Controller::OnMesh() const {
  const NavMesh* mesh = Mesh();
  Vec2 snapped;
  return !mesh || mesh->SamplePosition(Flat(transform()), kOnMesh, &snapped);
}

void AI_Controller::TrackProgress(const PathAgent& agent) {
  const Vec2 here = Flat(transform());
  if (Vec2::Distance(here, progressAnchor_) > stuckDistance) {
    progressAnchor_ = here;
    drivenWithoutProgress_ = 0;
    return;
  }
  // Only time spent trying to go somewhere counts: standing at a reached target or without a way is not
  // being stuck, and neither is a knock-back.
  const bool driving = agent.hasPath() && !agent.reachedDestination() &&
                       agent.desiredVelocity().magnitude() > 0.2f * agent.maxSpeed;
  // Standing "arrived" well short of the target: the mesh has no way on from where the car was knocked.
  const Transform* target = CurrentTarget();
  const bool standingShort =
      agent.reachedDestination() && target && Vec2::Distance(Flat(*target), here) > reachSlack;
  const bool trying = canMove && (driving || standingShort);
  if (trying) drivenWithoutProgress_ += Time::deltaTime();
}

void AI_Controller::StartBackOff() {
  backingOff_ = true;
  backOffLeft_ = backOffSeconds > 0 ? backOffSeconds : Time::fixedDeltaTime();
  backedFor_ = 0;
  if (PathAgent* agent = path.get()) agent->canMove = false;
}

void AI_Controller::EndBackOff() {
  backingOff_ = false;
  backOffLeft_ = 0;
  progressAnchor_ = Flat(transform());
  drivenWithoutProgress_ = 0;
  if (auto* body = GetComponent<Rigidbody2D>()) body->setVelocity({});
  AssignNewTarget();
  if (PathAgent* agent = path.get()) agent->canMove = canMove;
}

void AI_Controller::OnCollisionEnter2D(const Collision2D& collision) {
  GameObject& other = collision.gameObject();
  if (!other.CompareTag(tags::FrontBumper) && !other.CompareTag(tags::Player)) return;
  BattleEvents::Of(*this).carHit.Raise(
      {.car = &gameObject(),
       .other = &other,
       .kind = HitKind::Body,
       .point = collision.contactCount() > 0 ? collision.GetContact(0).point : Flat(other.transform()),
       .impactSpeed = collision.relativeVelocity().magnitude(),
       .damage = 0});
  DisableDetectionForSomeTime();
  Collided();
  AssignNewTarget();
  // The knock-back is physics' business from here: stop the agent before it steers again.
  MirrorCanMove();
}

void AI_Controller::MirrorCanMove() {
  if (PathAgent* agent = path.get()) agent->canMove = canMove && !backingOff_;
}

Transform* AI_Controller::CurrentTarget() const {
  DestinationSetter* ds = destinationSetter.get();
  return ds ? ds->target.get() : nullptr;
}

void AI_Controller::SetTarget(Transform* t) {
  if (DestinationSetter* ds = destinationSetter.get()) ds->target = t;
}

Routine AI_Controller::SearchForOponent(float duration) {
  for (;;) {
    ScanOnce();
    const double wait = duration - scanPhase_;
    scanPhase_ = 0;
    co_await Wait{wait};
  }
}

void AI_Controller::ScanOnce() {
  if (!CanLookForEnemies || AttackingMode) return;
  const Vec2 me = Flat(transform());
  Physics2D::OverlapCircleNonAlloc(me, detectionRange, hits_);
  for (Collider2D* hit : hits_) {
    if (!CurrentTarget()) AssignNewTarget();
    GameObject& other = hit->gameObject();
    if (other.CompareTag(tags::Player)) {
      Transform* target = CurrentTarget();
      if (other.name != gameObject().name) {
        if (target && target != &other.transform()) {
          if (Vec2::Distance(me, Flat(other.transform())) < attackingRange) SetTarget(&other.transform());
        } else {
          AssignNewTarget();  // break off from the car it already hunts
        }
      } else if (!target || Vec2::Distance(Flat(*target), me) <= attackingRange * 0.5f) {
        AssignNewTarget();
      }
    }
    if (Transform* target = CurrentTarget(); target && Vec2::Distance(Flat(*target), me) <= 0.1f)
      AssignNewTarget();
  }
}

void AI_Controller::AssignCornerPoint() {
  AIManager* m = AIManager::instance.get();
  if (!m || m->cornerPoints.empty()) return;
  const int i = Random::Range(0, static_cast<int>(m->cornerPoints.size()));
  SpawnPoint* corner = m->cornerPoints[static_cast<size_t>(i)].get();
  SetTarget(corner ? &corner->transform() : nullptr);
}

void AI_Controller::AssignNewTarget() {
  AIManager* m = AIManager::instance.get();
  if (!m) return;
  Transform* w = m->GetWaypoint();
  // Never the same waypoint twice in a row, unless the arena offers no other (one waypoint).
  if (tempTrans && tempTrans.get() == w && m->HasWaypointOtherThan(w)) {
    while (tempTrans.get() == w) w = m->GetWaypoint();
  }
  tempTrans = w;
  SetTarget(tempTrans.get());
}

void AI_Controller::AssignPlayerAsTarget() {
  // The registry knows the player's car of the battle it serves (none outside a battle).
  AIManager* m = AIManager::instance.get();
  if (PlayerController* player = m ? m->playerCar.get() : nullptr) SetTarget(&player->transform());
}

void AI_Controller::DisableDetectionForSomeTime() {
  CanLookForEnemies = false;
  AssignNewTarget();
  Invoke("EnableEnemyDetection", waitDuration * 2);
}

void AI_Controller::EnableEnemyDetection() { CanLookForEnemies = true; }

void AI_Controller::StartAggression(bool on) { StartRoutine(AggressiveMode(on)); }

Routine AI_Controller::AggressiveMode(bool on) {
  for (;; on = !on) {
    AttackingMode = on;
    if (on)
      AssignPlayerAsTarget();
    else
      AssignNewTarget();
    if (Transform* body = transform().childCount() > 0 ? transform().GetChild(0) : nullptr)
      if (auto* sr = body->gameObject().GetComponent<SpriteRenderer>())
        sr->color = on ? Color::Red() : Color::White();
    co_await Wait{AggressionDuration};
  }
}

}  // namespace rb::game
