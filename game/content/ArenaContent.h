// The battle scene's content as assets/data/arenas.json describes it: the match numbers, the floor and
// boundary pictures, the walls, the obstacle kinds and the jump ramp, every arena layout (start points
// with their drive-in spots, waypoints with the four corners, obstacles, ramps), the arena levels, the
// challenge and survival modes (tournaments.json names these layouts for the tournaments' arenas).
// Everything is checked when it is read, layout limits included, so a battle that could not end never
// starts:
//
//   const ArenaContent& arenas = ArenaContent::Get();   // loaded and checked once
//   ArenaContent::Parse(DataFile::FromText(text, "arenas.json"));   // throws content::ContentError
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/Types.h"
#include "game/battle/EnemyStats.h"
#include "game/content/DataFile.h"

namespace rb::game {

struct MatchSpec {
  int killScore = 10;
  int completeScore = 100;
  int EnemyActivationTime = 3;
  int countDownWaitingTime = 3;
  int countDownTime = 5;
  std::vector<int> coinsValues;
};

struct StartPointSpec {
  Vec2 position;
  float rotation = 0;  // degrees; the car faces this way when placed
  Vec2 driveTo;        // the drive-in spot (the start point's child 0)
};

struct WaypointSpec {
  Vec2 position;
  bool corner = false;
};

struct ObstacleTypeSpec {
  enum class Shape { Box, Circle };
  std::string sprite;
  Shape shape = Shape::Box;
  Vec2 size{1, 1};
  float radius = 0.5f;
};

struct ObstacleSpec {
  std::string type;
  Vec2 position;
  float rotation = 0;
};

struct RampSpec {
  Vec2 position;
  float rotation = 0;  // cars drive up towards the ramp's +x
};

struct RampTypeSpec {
  std::string sprite;
  Vec2 size{1.6f, 1.0f};
  Vec2 trigger{1.0f, 0.8f};  // the "Jump" trigger's box
  std::string arrows;
  Vec2 arrowsSize{1.0f, 0.5f};
  float arrowRate = 0.1f;
};

struct LayoutSpec {
  std::string name;
  std::vector<StartPointSpec> startPoints;  // 0 is the player's
  std::vector<WaypointSpec> waypoints;
  std::vector<ObstacleSpec> obstacles;
  std::vector<RampSpec> ramps;
};

// What a population needs: its layout, its opponents and their stats, its power-ups.
struct PopulationSpec {
  std::string layout;
  int minEnemies = 1, maxEnemies = 1;
  std::vector<int> enemies;  // positions in cars.json's aiCars
  EnemyStats stats;
  std::vector<PowerType> powerUps;
  float PowerUpsSpawnTime = 15;
  float PowerUpStayTime = 10;
};

struct IntroSpec {
  bool present = false;
  std::string title, subtitle;
  float duration = 3;
};

struct LevelSpec : PopulationSpec {
  std::string name;
  int MaxScore = 0;
  std::string objective;
  IntroSpec intro;
};

struct ModeSpec : PopulationSpec {
  std::string objective;
};

struct ArenaContent {
  static constexpr const char* kFile = "assets/data/arenas.json";

  MatchSpec match;
  std::vector<std::string> floors, boundaries;
  Vec2 interior{13.2f, 7.2f};  // the walls' inner rectangle, centred on the origin
  float wallThickness = 0.6f;
  std::map<std::string, ObstacleTypeSpec> obstacleTypes;
  RampTypeSpec ramp;
  std::map<std::string, LayoutSpec> layouts;
  std::vector<LevelSpec> levels;
  ModeSpec challenge, survival;

  const LayoutSpec& layout(const std::string& name) const { return layouts.at(name); }
  // A population record of another data file (the tournaments'), read against these layouts; throws
  // content::ContentError like Parse.
  PopulationSpec ReadPopulation(const content::Node& n, int aiCarCount) const;

  // The process's content, read and checked on first use (the start-up check has run before).
  static const ArenaContent& Get();
  // Reads and checks; throws content::ContentError naming the file, the field and what was expected.
  // `aiCarCount` is the number of computer-driven car looks the opponents may name; `carReach` how far
  // a car reaches from its centre, which every drive-in spot must keep free of obstacles (a car that
  // cannot reach its spot would drive on for ever).
  static ArenaContent Parse(const content::DataFile& file, int aiCarCount, float carReach = 0.7f);
  static void Validate();
};

// Registers the arenas.json check with the game's start-up validators.
void RegisterArenaContent();

}  // namespace rb::game
