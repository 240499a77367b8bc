/*
 * Reads the arena data file into an ArenaContent and stops with an error at the first value that
 * breaks a rule. Parse() works in order of dependency: walls and obstacle types come before the
 * layouts measured against them, and layouts before the levels and modes that name them. The
 * number of computer-driven cars and the reach of a car come from the cars catalogue, so opponent
 * indexes and drive-in spots are checked against the real cars. Get() parses once and keeps the
 * result, while Validate() parses afresh and lets the error through to its caller.
 */
#include "game/content/ArenaContent.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "game/content/CarsCatalog.h"

namespace rb::game {

using content::ContentError;
using content::DataFile;
using content::Node;

namespace {

PowerType ParsePowerType(const Node& n) {
  const std::string s = n.asString();
  if (s == "Coins") return PowerType::Coins;
  if (s == "Nitro") return PowerType::Nitro;
  if (s == "Sheild_ATK") return PowerType::Sheild_ATK;
  if (s == "Shield_DFNS") return PowerType::Shield_DFNS;
  if (s == "Health") return PowerType::Health;
  // No return follows, so this relies on fail() not coming back. The names must match letter for
  // letter, "Sheild_ATK" included.
  n.fail("one of \"Coins\", \"Nitro\", \"Sheild_ATK\", \"Shield_DFNS\", \"Health\"");
}

std::vector<std::string> AssetList(const Node& n) {
  std::vector<std::string> out;
  if (n.size() == 0) n.fail("at least one picture");
  for (size_t i = 0; i < n.size(); ++i) out.push_back(n[i].asAssetPath());
  return out;
}

EnemyStats ParseStats(const Node& n) {
  EnemyStats s;
  s.minHealth = n["minHealth"].asInt(1, 100000);
  s.maxHealth = n["maxHealth"].asInt(1, 100000);
  // Equal bounds pass and leave one possible value. The same holds for damage and speed below;
  // damage alone may be 0.
  if (s.maxHealth < s.minHealth)
    n["maxHealth"].fail("a whole number of at least minHealth (" + ToString(s.minHealth) + ")");
  s.minDamagePower = n["minDamagePower"].asInt(0, 100000);
  s.maxDamagePower = n["maxDamagePower"].asInt(0, 100000);
  if (s.maxDamagePower < s.minDamagePower)
    n["maxDamagePower"].fail("a whole number of at least minDamagePower (" + ToString(s.minDamagePower) +
                             ")");
  s.minSpeed = n["minSpeed"].asFloat(0.1f, 50.0f);
  s.maxSpeed = n["maxSpeed"].asFloat(0.1f, 50.0f);
  if (s.maxSpeed < s.minSpeed)
    n["maxSpeed"].fail("a number of at least minSpeed (" + ToString(s.minSpeed) + ")");
  return s;
}

// Distance from a point to an obstacle's outline (0 inside it).
float DistanceTo(const ObstacleSpec& o, const ObstacleTypeSpec& type, Vec2 p) {
  const Vec2 d = p - o.position;
  // Inside the circle the difference is negative and is raised to 0.
  if (type.shape == ObstacleTypeSpec::Shape::Circle) return std::max(0.0f, d.magnitude() - type.radius);
  // Turns the offset back by the obstacle's rotation, so the box can be measured as if it lay
  // straight. With rotation 90 and an offset of (0, 3), local becomes (3, 0).
  const float r = -o.rotation * kDeg2Rad;
  const Vec2 local{d.x * std::cos(r) - d.y * std::sin(r), d.x * std::sin(r) + d.y * std::cos(r)};
  // How far the point lies beyond each half side, 0 where it lies within. For a 4 x 1 box, (3, 0)
  // gives (1, 0) and a distance of 1; (3, 2.5) gives (1, 2), about 2.24 from the corner.
  const Vec2 out{std::max(0.0f, std::fabs(local.x) - type.size.x / 2),
                 std::max(0.0f, std::fabs(local.y) - type.size.y / 2)};
  return out.magnitude();
}

LayoutSpec ParseLayout(const std::string& name, const Node& n, const ArenaContent& c, float carReach) {
  LayoutSpec l;
  l.name = name;
  Node starts = n["startPoints"];
  // The player and at least one opponent each need a start point.
  if (starts.size() < 2) starts.fail("at least 2 start points");
  for (size_t i = 0; i < starts.size(); ++i) {
    Node s = starts[i];
    StartPointSpec p;
    p.position = s["position"].asVec2();
    p.rotation = s.get("rotation", 0.0f);
    // The drive-in spot is the start point's child 0: the car drives there before the fight.
    if (!s.has("driveTo"))
      throw ContentError(s.file(), s.path() + ".driveTo",
                         "a drive-in spot [x, y] (every start point needs its child 0)");
    p.driveTo = s["driveTo"].asVec2();
    l.startPoints.push_back(p);
  }
  Node ways = n["waypoints"];
  // Computer-driven cars pick a waypoint different from their last one: one alone would never do.
  if (ways.size() < 2) ways.fail("at least 2 waypoints");
  int corners = 0;
  for (size_t i = 0; i < ways.size(); ++i) {
    WaypointSpec w;
    w.position = ways[i]["position"].asVec2();
    w.corner = ways[i].get("corner", false);
    // A bool counts as 0 or 1, so this sums the waypoints marked as corners.
    corners += w.corner;
    l.waypoints.push_back(w);
  }
  if (corners != 4) ways.fail("exactly 4 waypoints with \"corner\": true (found " + ToString(corners) + ")");
  Node obstacles = n["obstacles"];
  for (size_t i = 0; i < obstacles.size(); ++i) {
    ObstacleSpec o;
    o.type = obstacles[i]["type"].asString();
    // The types must be parsed before the layouts. This check also lets the at() lookup in the gap
    // test below find its key.
    if (!c.obstacleTypes.count(o.type))
      obstacles[i]["type"].fail("the name of an obstacle type of obstacleTypes");
    o.position = obstacles[i]["position"].asVec2();
    o.rotation = obstacles[i].get("rotation", 0.0f);
    l.obstacles.push_back(o);
  }
  Node ramps = n["ramps"];
  for (size_t i = 0; i < ramps.size(); ++i)
    l.ramps.push_back({ramps[i]["position"].asVec2(), ramps[i].get("rotation", 0.0f)});
  // A car stops only on its exact drive-in spot: one an obstacle keeps it from would hold it for ever.
  const Vec2 half = c.interior * 0.5f;
  for (size_t i = 0; i < l.startPoints.size(); ++i) {
    const Vec2 spot = l.startPoints[i].driveTo;
    Node field = starts[i]["driveTo"];
    // The arena is centred on the origin, so half the interior is the wall's distance from it.
    // With an interior of 20 x 12 and a reach of 1, a spot may go to 9 in x and 5 in y.
    if (std::fabs(spot.x) > half.x - carReach || std::fabs(spot.y) > half.y - carReach)
      field.fail("a drive-in spot inside the walls with " + ToString(carReach) + " to spare");
    for (size_t j = 0; j < l.obstacles.size(); ++j) {
      // An obstacle lying over the spot gives a gap of 0 and is refused; a gap equal to the reach
      // passes.
      const float gap = DistanceTo(l.obstacles[j], c.obstacleTypes.at(l.obstacles[j].type), spot);
      if (gap < carReach)
        field.fail("a drive-in spot at least " + ToString(carReach) + " from every obstacle (obstacles[" +
                   ToString(j) + "] is " + ToString(gap) + " away)");
    }
  }
  return l;
}

void ParsePopulation(const Node& n, const ArenaContent& c, int aiCarCount, PopulationSpec& p) {
  Node layout = n["layout"];
  p.layout = layout.asString();
  auto it = c.layouts.find(p.layout);
  if (it == c.layouts.end()) layout.fail("the name of a layout of \"layouts\"");
  const int startPoints = static_cast<int>(it->second.startPoints.size());
  // A battle with no opponent could never end.
  p.minEnemies = n["minEnemies"].asInt(1, 1000);
  // Every arena opponent takes a free start point of its own, from 1 up.
  p.maxEnemies = n["maxEnemies"].asInt();
  // With 5 start points, one is the player's and maxEnemies may be 4 at most. Together with the
  // next check this limits minEnemies as well: a minimum of 5 would leave no maximum that passes.
  if (p.maxEnemies > startPoints - 1)
    n["maxEnemies"].fail("at most " + ToString(startPoints - 1) + " (the layout's start points less one)");
  if (p.maxEnemies < p.minEnemies)
    n["maxEnemies"].fail("at least minEnemies (" + ToString(p.minEnemies) + ")");
  Node enemies = n["enemies"];
  if (enemies.size() == 0) enemies.fail("at least one opponent");
  // Each entry is an index into the catalogue's computer-driven cars: with 6 cars, 0 to 5. Repeats
  // are accepted.
  for (size_t i = 0; i < enemies.size(); ++i) p.enemies.push_back(enemies[i].asInt(0, aiCarCount - 1));
  p.stats = ParseStats(n["stats"]);
  Node powers = n["powerUps"];
  // Unlike the opponents, this list may be empty.
  for (size_t i = 0; i < powers.size(); ++i) p.powerUps.push_back(ParsePowerType(powers[i]));
  // A missing time takes its default, 15 s between spawns and 10 s of stay. A time that is given
  // must be at least 0.1, so 0 cannot stand for "off".
  p.PowerUpsSpawnTime = n.has("PowerUpsSpawnTime") ? n["PowerUpsSpawnTime"].asFloat(0.1f, 3600.0f) : 15.0f;
  p.PowerUpStayTime = n.has("PowerUpStayTime") ? n["PowerUpStayTime"].asFloat(0.1f, 3600.0f) : 10.0f;
}

Vec2 PositiveSize(const Node& n) {
  Vec2 v = n.asVec2();
  if (v.x <= 0 || v.y <= 0) n.fail("a positive size [w, h]");
  return v;
}

}  // namespace

ArenaContent ArenaContent::Parse(const DataFile& file, int aiCarCount, float carReach) {
  ArenaContent c;
  Node root = file.root();
  if (!root.isObject()) root.fail("an object");

  Node m = root["match"];
  c.match.killScore = m["killScore"].asInt(0, 1000000);
  c.match.completeScore = m["completeScore"].asInt(0, 1000000);
  c.match.EnemyActivationTime = m["EnemyActivationTime"].asInt(0, 60);
  c.match.countDownWaitingTime = m["countDownWaitingTime"].asInt(0, 60);
  // With 0 the countdown would show "0" and never release the cars.
  c.match.countDownTime = m["countDownTime"].asInt(1, 60);
  c.match.coinsValues = m["coinsValues"].asIntArray();
  if (c.match.coinsValues.empty()) m["coinsValues"].fail("at least one coin value");

  c.floors = AssetList(root["floors"]);
  c.boundaries = AssetList(root["boundaries"]);
  Node walls = root["walls"];
  c.interior = PositiveSize(walls["interior"]);
  c.wallThickness = walls["thickness"].asFloat(0.5f, 5.0f);

  Node types = root["obstacleTypes"];
  for (const std::string& key : types.keys()) {
    Node t = types[key];
    ObstacleTypeSpec o;
    o.sprite = t["sprite"].asAssetPath();
    const std::string shape = t["shape"].asString();
    if (shape == "box") {
      o.shape = ObstacleTypeSpec::Shape::Box;
      // Only the measure of the chosen shape is read, the size for a box and the radius for a
      // circle. DistanceTo() looks at the same one.
      o.size = PositiveSize(t["size"]);
    } else if (shape == "circle") {
      o.shape = ObstacleTypeSpec::Shape::Circle;
      o.radius = t["radius"].asFloat(0.05f, 10.0f);
    } else {
      t["shape"].fail("\"box\" or \"circle\"");
    }
    c.obstacleTypes[key] = o;
  }

  Node ramp = root["ramp"];
  c.ramp.sprite = ramp["sprite"].asAssetPath();
  c.ramp.size = PositiveSize(ramp["size"]);
  c.ramp.trigger = PositiveSize(ramp["trigger"]);
  c.ramp.arrows = ramp["arrows"].asAssetPath();
  c.ramp.arrowsSize = PositiveSize(ramp["arrowsSize"]);
  c.ramp.arrowRate = ramp["arrowRate"].asFloat(-10.0f, 10.0f);

  Node layouts = root["layouts"];
  // ParseLayout() reads c.interior and c.obstacleTypes from the half-built content, so both have
  // to be filled before this loop.
  for (const std::string& key : layouts.keys()) c.layouts[key] = ParseLayout(key, layouts[key], c, carReach);

  Node levels = root["levels"];
  if (levels.size() == 0) levels.fail("at least one arena level");
  for (size_t i = 0; i < levels.size(); ++i) {
    Node n = levels[i];
    LevelSpec l;
    // Passes the level as its PopulationSpec part; the fields that only a level has follow below.
    ParsePopulation(n, c, aiCarCount, l);
    l.name = n["name"].asNonEmptyString();
    l.MaxScore = n["MaxScore"].asInt(0, 100000000);
    l.objective = n["objective"].asNonEmptyString();
    // The intro may be left out, but once it is there its title, subtitle and duration are all
    // read. The subtitle alone may be empty.
    if (auto intro = n.find("intro")) {
      l.intro.present = true;
      l.intro.title = (*intro)["title"].asNonEmptyString();
      l.intro.subtitle = (*intro)["subtitle"].asString();
      l.intro.duration = (*intro)["duration"].asFloat(0.5f, 30.0f);
    }
    c.levels.push_back(l);
  }

  // Both modes go through the same reader, so they obey the same population rules as a level but
  // take no name, score or intro.
  auto parseMode = [&](const char* key, ModeSpec& mode) {
    Node n = root[key];
    ParsePopulation(n, c, aiCarCount, mode);
    mode.objective = n["objective"].asNonEmptyString();
  };
  parseMode("challenge", c.challenge);
  parseMode("survival", c.survival);

  return c;
}

// Checks a population from elsewhere against the layouts already parsed here, so its layout must
// be one of them.
PopulationSpec ArenaContent::ReadPopulation(const Node& n, int aiCarCount) const {
  PopulationSpec p;
  ParsePopulation(n, *this, aiCarCount, p);
  return p;
}

namespace {

// How far a car reaches from its centre: its bumper's front edge or half its body, and a little play.
float CarReach() {
  const ChassisSpec& ch = CarsCatalog::Get().chassis;
  // The car's front points along x. A bumper at 0.8 with a length of 0.2 reaches 0.9, beyond half
  // of a 1.6 body, so the result is 0.95.
  return std::max(ch.bumperPosition.x + ch.bumperSize.x / 2, ch.bodySize.x / 2) + 0.05f;
}

}  // namespace

const ArenaContent& ArenaContent::Get() {
  // A static local is set up once, on the first call, so later changes to the file are not seen.
  // After an error the empty content is kept as well, and no later call tries again.
  static const ArenaContent content = [] {
    try {
      return Parse(DataFile::Load(kFile), static_cast<int>(CarsCatalog::Get().aiCars.size()), CarReach());
    } catch (const ContentError& e) {
      // The start-up check stops the game before this; a test that skips it gets an empty battle.
      Log::Error(e.what());
      return ArenaContent{};
    }
  }();
  return content;
}

void ArenaContent::Validate() {
  // The result is dropped, as only the error matters here, and what Get() keeps is left alone.
  Parse(DataFile::Load(kFile), static_cast<int>(CarsCatalog::Get().aiCars.size()), CarReach());
}

void RegisterArenaContent() {
  // Has to run before the validators do; otherwise a bad file would show up only in Get(), which
  // logs the error and goes on with empty content.
  content::RegisterValidator("arenas", [] { ArenaContent::Validate(); });
}

}  // namespace rb::game
