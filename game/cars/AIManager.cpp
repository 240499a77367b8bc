// DRAFT by the battle engineer; owned by the ai engineer from here on.
#include "game/cars/AIManager.h"

namespace rb::game {

void AIManager::Awake() { instance = this; }

void AIManager::Init(const std::vector<Ref<SpawnPoint>>& waypoints) {
  wayPoints = waypoints;
  AddCornerPoints();
  AddAllAIsToList();
}

void AIManager::AddCornerPoints() {}

void AIManager::AddAllAIsToList() {}

void AIManager::InitAllAIs() {}

void AIManager::RemoveAi(AI_Controller&) {}

void AIManager::CheckForRemainingAIs(AttackerType) {}

void AIManager::CheckForMode() {}

void AIManager::InitGamePlayAgain() {}

Transform* AIManager::GetWaypoint() { return nullptr; }

void AIManager::AiWanderingAndAttackingActivation(bool) {}

}  // namespace rb::game
