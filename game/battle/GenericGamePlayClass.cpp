#include "game/battle/GenericGamePlayClass.h"

namespace rb::game {

void GenericGamePlayClass::AddSpawnPointsArray() {}
Transform* GenericGamePlayClass::GetSingleSpawnPosition(int) { return nullptr; }
Transform* GenericGamePlayClass::GetSpawnPoint() { return nullptr; }
void GenericGamePlayClass::InitGenericClass() {}
void GenericGamePlayClass::AddAIsToArena() {}
void GenericGamePlayClass::SpawnEnemy(int) {}
void GenericGamePlayClass::AssignStatsToEnemies(GameObject&) {}
void GenericGamePlayClass::SpawnPowerOnStart() {}
Routine GenericGamePlayClass::SpawnPowerUp(float) { co_return; }
void GenericGamePlayClass::BuildNavigation() {}

void GenericGamePlayClass::reflect(Reflector& r) {
  r("SpawnPointsParent", SpawnPointsParent);
  r("AllSpawnPoints", AllSpawnPoints);
  r("StartingPoints", StartingPoints);
  r("StartingPointsSize", StartingPointsSize);
  r("EnemiesForThisMode", EnemiesForThisMode);
  r("minEnemies", minEnemies);
  r("maxEnemies", maxEnemies);
  r("statsForEnemies", statsForEnemies);
  r("powerUpsForThisMode", powerUpsForThisMode);
  r("powerUpSpawned", powerUpSpawned);
  r("PowerUpsSpawnTime", PowerUpsSpawnTime);
  r("PowerUpStayTime", PowerUpStayTime);
  r("_currCounter", _currCounter);
  r("pickedSpawnPoint", pickedSpawnPoint);
}

}  // namespace rb::game
