// GenericGamePlayClass: an arena population. It lays out its layout's spawn points (start points and
// waypoints), fills the arena with computer-driven cars on free start points with stats drawn from
// statsForEnemies (stronger from stage to stage in a tournament), and places the run's one power-up.
// The mode and level objects (GameModeController) and the tournament objectives (ObjecttiveController)
// are populations; the match controller uses one at a time, the active population.
#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "game/battle/EnemyStats.h"
#include "game/battle/SpawnPoint.h"
#include "game/cars/AI_Controller.h"

namespace rb::game {

class GenericGamePlayClass : public Component {
  RB_COMPONENT(GenericGamePlayClass)
 public:
  Ref<Transform> SpawnPointsParent;             // its children are this layout's SpawnPoints
  std::vector<Ref<SpawnPoint>> AllSpawnPoints;  // the waypoints, in child order
  std::vector<Ref<SpawnPoint>> StartingPoints;  // the start points, in child order; 0 is the player's
  int StartingPointsSize = 10;
  std::vector<Ref<AI_Controller>> EnemiesForThisMode;  // opponent templates
  int minEnemies = 0, maxEnemies = 0;                  // arena mode, inclusive
  EnemyStats statsForEnemies;
  std::vector<Ref<GameObject>> powerUpsForThisMode;  // pickup templates
  bool powerUpSpawned = false;
  float PowerUpsSpawnTime = 15;
  float PowerUpStayTime = 10;
  int _currCounter = 0;  // next template of the challenge and survival duels
  Ref<SpawnPoint> pickedSpawnPoint;

  void AddSpawnPointsArray();
  // Marks start point _index occupied and returns its transform (nullptr when there is none).
  Transform* GetSingleSpawnPosition(int _index);
  // A free start point from index 1 up, drawn at random; nullptr (and one error line) when none is free.
  Transform* GetSpawnPoint();
  void InitGenericClass();
  void AddAIsToArena();
  void SpawnEnemy(int _index);
  void AssignStatsToEnemies(GameObject& obj);
  void SpawnPowerOnStart();
  Routine SpawnPowerUp(float WaitTime);

  // Builds the scene's navigation mesh from this layout's walls and obstacles (the arena interior
  // minus the solid colliders under this object), so the computer-driven cars can find their way.
  void BuildNavigation();

  void reflect(Reflector& r) override;
  RB_INVOKE_TABLE(GenericGamePlayClass, Component, RB_METHOD(GenericGamePlayClass, SpawnPowerOnStart))

 private:
  bool noFreeStartPoint_ = false;  // the arena spawn of this population ran out of start points
};

}  // namespace rb::game
