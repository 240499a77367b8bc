// The arena population: opponents on free start points, the challenge's template order, the stats and
// their tournament scaling, the run's one power-up, the coin draw, and the mended start-point draw.
#include <algorithm>
#include <map>
#include <set>

#include "battle_fixture.h"
#include "engine/nav/Nav.h"
#include "game/battle/BattleRules.h"
#include "game/cars/PowerUpsController.h"
#include "game/tournament/TournamentController.h"

namespace rb::game::test {
namespace {

// Tests how a layout fills its arena: how many opponents come, where they start, which stats they
// get, when the power-up appears and how coin values are drawn. Most tests load a battle and
// either press OK and step game time to just before or after the spawn, due three seconds later,
// or call the spawning methods directly to skip that wait. Random draws are seeded, or pinned by
// equal minimum and maximum, wherever a result depends on them. Log lines serve as evidence too,
// so some tests clear the history first.
std::vector<AI_Controller*> Opponents() { return FindObjectsOfType<AI_Controller>(); }

// Skips index 0, which the player holds, so the result can be compared directly with the number of
// opponents.
int OccupiedFromOne(const GenericGamePlayClass& p) {
  int n = 0;
  for (size_t i = 1; i < p.StartingPoints.size(); ++i) n += p.StartingPoints[i]->isOccupied;
  return n;
}

// Counts matching lines, not occurrences within a line, over the whole history since it was last
// cleared.
int CountLog(const std::string& fragment) {
  int n = 0;
  for (const LogLine& l : Log::History()) n += l.text.find(fragment) != std::string::npos;
  return n;
}

TEST_F(BattleTest, ArenaOpponents_WithinTheRangeOnDistinctStartPointsFromOne) {
  std::set<int> counts;
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    // Seeded before the load so that every draw of the battle follows from it. Eight seeds give
    // the count a chance to vary, which the last check of the test needs.
    Random::InitState(seed);
    LoadBattle(0, 1);  // two to four opponents
    const double ok = PressOk();
    // Opponents are due three seconds after OK. None may exist at 2.9, and stepping until the
    // first appears catches them before they have driven away from their start points.
    UntilGameTime(ok + 2.9);
    ASSERT_EQ(Opponents().size(), 0u);
    ASSERT_TRUE(StepUntil([] { return !Opponents().empty(); }, 0.5));
    GenericGamePlayClass& p = *Population();
    ASSERT_EQ(p.minEnemies, 2);
    ASSERT_EQ(p.maxEnemies, 4);
    const std::vector<AI_Controller*> cars = Opponents();
    const int n = static_cast<int>(cars.size());
    EXPECT_GE(n, 2);
    EXPECT_LE(n, 4);
    counts.insert(n);
    EXPECT_EQ(OccupiedFromOne(p), n) << "each opponent took its own start point";
    EXPECT_TRUE(p.StartingPoints[0]->isOccupied) << "start point 0 is the player's";
    std::set<std::string> names;
    for (AI_Controller* car : cars) {
      names.insert(car->gameObject().name);
      // Spawned this frame: still at its start point, from 1 up, driving to that point's spot.
      int at = -1;
      for (size_t i = 0; i < p.StartingPoints.size(); ++i)
        if (Vec3::Distance(car->transform().position(), p.StartingPoints[i]->transform().position()) < 0.1f)
          at = static_cast<int>(i);
      EXPECT_GE(at, 1) << car->gameObject().name;
      // Guards the index: with no point found, -1 cast to size_t would read far outside the list.
      if (at >= 1) {
        EXPECT_EQ(car->pointToMoveOnStart,
                  p.StartingPoints[static_cast<size_t>(at)]->transform().GetChild(0)->position());
        EXPECT_TRUE(car->canMoveToThePoint);
      }
      EXPECT_EQ(car->transform().parent(), nullptr) << "detached from its start point";
    }
    EXPECT_EQ(names.size(), cars.size()) << "names differ by their random suffix";
  }
  EXPECT_GT(counts.size(), 1u) << "the count is drawn, not fixed";
}

TEST_F(BattleTest, ArenaOpponents_GetStatsFromTheLayoutsRanges) {
  LoadBattle(0, 1);
  const double ok = PressOk();
  UntilGameTime(ok + 3.1);
  const EnemyStats& s = Population()->statsForEnemies;
  ASSERT_FALSE(Opponents().empty());
  for (AI_Controller* car : Opponents()) {
    const float h = car->GetComponent<HealthManager>()->health;
    EXPECT_GE(h, s.minHealth);
    EXPECT_LE(h, s.maxHealth);
    // Health must be a whole number, unlike speed, which is only held to its range.
    EXPECT_EQ(h, std::floor(h));
    const float d = car->attacker->damageAmount;
    EXPECT_GE(d, s.minDamagePower);
    EXPECT_LE(d, s.maxDamagePower);
    const float v = car->GetComponent<PathAgent>()->maxSpeed;
    EXPECT_GE(v, s.minSpeed);
    EXPECT_LE(v, s.maxSpeed);
    const std::string& name = car->gameObject().name;
    bool fromTemplate = false;
    // rfind at position 0 is a prefix test, and the longer length shows that something follows the
    // template's name.
    for (const Ref<AI_Controller>& t : Population()->EnemiesForThisMode)
      fromTemplate |= name.rfind(t->gameObject().name, 0) == 0 && name.size() > t->gameObject().name.size();
    EXPECT_TRUE(fromTemplate) << name << " keeps its template's name with a numeric suffix";
  }
}

// The first opponent comes from the normal start, the later ones from direct AddAIsToArena calls.
// Going two duels past the number of templates shows the wrap: with three templates the order is
// 0, 1, 2, 0, 1.
TEST_F(BattleTest, ChallengeDuels_MeetTheTemplatesCyclicallyAtStartPointOne) {
  LoadBattle(1);
  const double ok = PressOk();
  UntilGameTime(ok + 3.1);
  GenericGamePlayClass& p = *Population();
  const size_t templates = p.EnemiesForThisMode.size();
  ASSERT_GE(templates, 3u);
  std::vector<std::string> met;
  // Takes the last element as the newest car, so it relies on FindObjectsOfType listing later
  // objects last.
  auto newest = [&] {
    std::vector<AI_Controller*> cars = Opponents();
    return cars.empty() ? nullptr : cars.back();
  };
  ASSERT_NE(newest(), nullptr);
  met.push_back(newest()->gameObject().name);
  for (size_t duel = 1; duel < templates + 2; ++duel) {
    p.AddAIsToArena();
    AI_Controller* car = newest();
    met.push_back(car->gameObject().name);
    EXPECT_EQ(Vec2(car->transform().position()), Vec2(p.StartingPoints[1]->transform().position()));
  }
  for (size_t i = 0; i < met.size(); ++i) {
    const std::string& expected = p.EnemiesForThisMode[i % templates]->gameObject().name;
    EXPECT_EQ(met[i].rfind(expected, 0), 0u) << "duel " << i << " met " << met[i];
  }
}

// Expected stats of one opponent at a given stage, starting from base health 100, damage 5 and
// speed 2.
struct StageCase {
  int stage;
  float health;
  float damage;
  float speed;
};
class BattleStageTest : public BattleTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(BattleStageTest, TournamentOpponentsGrowStrongerByStage) {
  const StageCase c = GetParam();
  LoadBattle(2, 1, 0);
  PressOk();
  GenericGamePlayClass& p = *Population();
  // Equal minimum and maximum in each pair take chance out of the draw, leaving the stage as the
  // only influence.
  p.statsForEnemies = EnemyStats{100, 100, 5, 5, 2.0f, 2.0f};
  auto* tournament = p.GetComponent<TournamentController>();
  ASSERT_NE(tournament, nullptr);
  ASSERT_FLOAT_EQ(tournament->PercentageToAddForEachTournament, 50);
  // Has to be set before SpawnEnemy, which works out the opponent's stats from it.
  tournament->currentMatch = c.stage;
  Log::ClearHistory();
  p.SpawnEnemy(0);
  AI_Controller* car = Opponents().back();
  EXPECT_FLOAT_EQ(car->GetComponent<HealthManager>()->health, c.health);
  EXPECT_FLOAT_EQ(car->attacker->damageAmount, c.damage);
  EXPECT_FLOAT_EQ(car->GetComponent<PathAgent>()->maxSpeed, c.speed);
  // Scaling starts at stage 2. Stage 1 keeps the base values and logs no percentage, although the
  // formula would give it 150 health.
  EXPECT_EQ(Log::Contains("percentage to add : 0.5"), c.stage >= 2);
}

// 0.5 x base x stage + base, cut to whole numbers for health and damage.
INSTANTIATE_TEST_SUITE_P(Stages, BattleStageTest,
                         ::testing::Values(StageCase{1, 100, 5, 2}, StageCase{2, 200, 10, 4},
                                           StageCase{3, 250, 12, 5}));

// The log holds the values before they are cut: damage at stage 3 is 0.5 x 5 x 3 + 5 = 12.5 here,
// while the car itself gets 12.
TEST_F(BattleTest, TournamentScaling_LogsTheScaledStatsOnOneLine) {
  LoadBattle(2, 1, 0);
  PressOk();
  GenericGamePlayClass& p = *Population();
  p.statsForEnemies = EnemyStats{100, 100, 5, 5, 2.0f, 2.0f};
  p.GetComponent<TournamentController>()->currentMatch = 3;
  p.SpawnEnemy(0);
  EXPECT_TRUE(Log::Contains("Health : 250 : Damage : 12.5 : Speed : 5"));
}

TEST_F(BattleTest, PowerUp_ExactlyOneInTheFirstBattleOfARunAndNoneInTheNext) {
  LoadBattle(0, 1);
  const double ok = PressOk();
  // The power-up is due one PowerUpsSpawnTime after the opponents, which come three seconds after
  // OK. The checks 0.1 seconds to either side pin that moment.
  const double spawned = ok + 3 + Population()->PowerUpsSpawnTime;
  UntilGameTime(spawned - 0.1);
  EXPECT_EQ(FindObjectsOfType<PowerUpsController>().size(), 0u);
  UntilGameTime(spawned + 0.1);
  EXPECT_EQ(FindObjectsOfType<PowerUpsController>().size(), 1u);
  EXPECT_EQ(CountLog("Power Instantiated : "), 1);
  EXPECT_TRUE(Population()->powerUpSpawned);
  UntilGameTime(spawned + 2 * Population()->PowerUpsSpawnTime);
  EXPECT_EQ(CountLog("Power Instantiated : "), 1) << "the routine cycles but places no second one";

  // The next battle of the run: restarted (the first may have ended by now, whichever panel is up).
  Ui().OnRestartBtnClick();
  Frames(1);
  ASSERT_EQ(SceneName(), "GamePlay");
  // The flag is already set before this battle's OK, which marks it as a later battle of the same
  // run.
  ASSERT_TRUE(GameController::isGenericClassInit);
  const double ok2 = PressOk();
  UntilGameTime(ok2 + 3 + Population()->PowerUpsSpawnTime + 1);
  EXPECT_EQ(FindObjectsOfType<PowerUpsController>().size(), 0u);
  // The history is not cleared between the battles, so the 1 is the first battle's line and the
  // second has added none.
  EXPECT_EQ(CountLog("Power Instantiated : "), 1);
  EXPECT_FALSE(Population()->IsInvoking("SpawnPowerOnStart"));
}

TEST_F(BattleTest, PowerUp_LiesOnAWaypoint) {
  LoadBattle(0, 1);
  const double ok = PressOk();
  UntilGameTime(ok + 3 + Population()->PowerUpsSpawnTime + 0.1);
  std::vector<PowerUpsController*> powers = FindObjectsOfType<PowerUpsController>();
  ASSERT_EQ(powers.size(), 1u);
  // The power-up hangs under the point it was placed on, so its parent tells which kind of point
  // was chosen.
  auto* point = powers[0]->transform().parent()->gameObject().GetComponent<SpawnPoint>();
  ASSERT_NE(point, nullptr);
  EXPECT_FALSE(point->StartingPoint);
}

TEST_F(BattleTest, SpawnPoint_NoneFreeFromOneGivesNoPointAndOneErrorLine) {
  LoadBattle(0, 1);
  Frames(1);
  GenericGamePlayClass& p = *Population();
  for (auto& sp : p.StartingPoints) sp->isOccupied = true;
  // Cleared so that the error count covers the GetSpawnPoint call alone.
  Log::ClearHistory();
  EXPECT_EQ(p.GetSpawnPoint(), nullptr);
  int errors = 0;
  for (const LogLine& l : Log::History()) errors += l.level == LogLevel::Error;
  EXPECT_EQ(errors, 1);
}

TEST_F(BattleTest, ArenaSpawn_StopsWhenTheStartPointsRunOut) {
  LoadBattle(0, 1);
  Frames(1);
  GenericGamePlayClass& p = *Population();
  // Fills points 1 to 6 and then asks for nine opponents. Only three can be placed, and the single
  // log line shows that spawning stops at the first failed draw instead of trying again for the
  // rest.
  for (size_t i = 1; i <= 6; ++i) p.StartingPoints[i]->isOccupied = true;
  p.minEnemies = p.maxEnemies = 9;
  Log::ClearHistory();
  p.AddAIsToArena();
  EXPECT_EQ(Opponents().size(), 3u) << "one opponent per free start point";
  EXPECT_EQ(CountLog("No free start point"), 1);
}

TEST_F(BattleTest, CoinDraw_FavoursTheFirstValuesInTheTwoStageShares) {
  LoadBattle(0, 1);
  Frames(1);
  ASSERT_EQ(Gc().coinsValues, (std::vector<int>{5, 10, 20}));
  // The fixed seed makes the sample the same on each run, so the tolerance cannot fail by chance.
  Random::InitState(2024);
  std::map<int, int> seen;
  const int n = 36000;
  for (int i = 0; i < n; ++i) ++seen[Gc().GetRandomCoinVal()];
  // Must come before the shares are read, because seen[5] and the like would insert a missing key
  // and hide that a value was never drawn.
  EXPECT_EQ(seen.size(), 3u);
  // The shares fit drawing a bound of 1, 2 or 3 and then an index below it: the first value gets
  // (1 + 1/2 + 1/3) / 3 = 11/18, the second (1/2 + 1/3) / 3 = 5/18, the third 1/9 = 2/18.
  EXPECT_NEAR(seen[5] / double(n), 11.0 / 18, 0.01);
  EXPECT_NEAR(seen[10] / double(n), 5.0 / 18, 0.01);
  EXPECT_NEAR(seen[20] / double(n), 2.0 / 18, 0.01);
}

// A single value is the only possible result, and an empty list yields 0 instead of an invalid
// index.
TEST(BattleRules, CoinDrawOfOneValueAndOfNone) {
  EXPECT_EQ(battle_rules::DrawCoinValue({7}), 7);
  EXPECT_EQ(battle_rules::DrawCoinValue({}), 0);
}

// For three entries 2 is the last valid index. Both 3, one past the end, and -1 fall back to 0.
TEST(BattleRules, StoredIndexOutsideTheListFallsBackToZero) {
  EXPECT_EQ(battle_rules::IndexOrZero(2, 3), 2);
  EXPECT_EQ(battle_rules::IndexOrZero(3, 3), 0);
  EXPECT_EQ(battle_rules::IndexOrZero(-1, 3), 0);
}

TEST_F(BattleTest, ActiveLayout_HasANavigationMesh) {
  LoadBattle(0, 3);
  Frames(1);
  NavMesh* mesh = SceneManager::GetActiveScene().FindService<NavMesh>();
  // The mesh is used through this pointer below, so a scene without one must end the test here.
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(mesh->isBuilt());
  std::vector<Vec2> corners;
  // Across the maze, around its walls.
  EXPECT_TRUE(mesh->FindPath({-5, 0}, {5, 0}, corners));
}

}  // namespace
}  // namespace rb::game::test
