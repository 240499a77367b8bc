// DRAFT by the battle engineer; owned by the ai engineer from here on.
#include "game/cars/AI_Controller.h"

namespace rb::game {

void AI_Controller::Awake() {}

void AI_Controller::FixedUpdate() {}

void AI_Controller::OnCollisionEnter2D(const Collision2D&) {}

void AI_Controller::Init() {}

Routine AI_Controller::SearchForOponent(float) { co_return; }

void AI_Controller::AssignCornerPoint() {}

void AI_Controller::AssignNewTarget() {}

void AI_Controller::AssignPlayerAsTarget() {}

void AI_Controller::DisableDetectionForSomeTime() {}

void AI_Controller::EnableEnemyDetection() { CanLookForEnemies = true; }

void AI_Controller::StartAggression(bool) {}

Routine AI_Controller::AggressiveMode(bool) { co_return; }

void AI_Controller::reflect(Reflector& r) {
  MyActorController::reflect(r);
  r("detectionRange", detectionRange);
  r("attackingRange", attackingRange);
  r("detectionRate", detectionRate);
  r("AggressionDuration", AggressionDuration);
  r("AttackingMode", AttackingMode);
  r("CanLookForEnemies", CanLookForEnemies);
  r("tempTrans", tempTrans);
}

}  // namespace rb::game
