// Experience points are the coin balance: reads refresh the cache, additions log before and after and
// are not bounded below; the component survives loads and one copy stays.
#include <gtest/gtest.h>

#include <climits>

#include "engine/prefs/PlayerPrefs.h"
#include "game/state/GameConfiguration.h"
#include "game/state/PointsSystem.h"
#include "support/EngineFixture.h"

namespace rb::game {
namespace {

// Shows that experience points have no storage of their own: PointsSystem reads and writes the
// integer stored under "Coins" and keeps the latest value in the static xpPoints. SetXpPoints adds
// its argument to the balance, despite its name. The store and the cache outlive a single test, so
// SetUp resets both. The last test loads scenes in turn to show that one component persists while
// the balance stays with the store.
class PointsSystemTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PlayerPrefs::UseInMemory();
    PointsSystem::xpPoints = 0;
  }
};

TEST_F(PointsSystemTest, NoCoinsReadsZeroAndTenAddedReadsTen) {
  EXPECT_EQ(PointsSystem::GetXpPoints(), 0);
  PointsSystem::SetXpPoints(10);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 10);
  EXPECT_EQ(PointsSystem::GetXpPoints(), 10);
  EXPECT_EQ(PointsSystem::xpPoints, 10);
}

TEST_F(PointsSystemTest, AdditionsIncludingNegativeOnesAreUnboundedBelow) {
  struct Case {
    int start, add, result;
  };
  // The rows cross zero both ways: 20 - 50 gives -30, and -30 + 40 gives 10.
  for (const Case& c : {Case{0, 10, 10}, Case{100, -30, 70}, Case{20, -50, -30}, Case{-30, -5, -35},
                        Case{-30, 40, 10}, Case{7, 0, 7}}) {
    PlayerPrefs::SetInt(GameConfiguration::CoinsKey, c.start);
    PointsSystem::SetXpPoints(c.add);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), c.result) << c.start << " + " << c.add;
    EXPECT_EQ(PointsSystem::xpPoints, c.result);
  }
}

TEST_F(PointsSystemTest, TheBalanceStopsAtTheIntegerLimitsInsteadOfWrapping) {
  // Adding 10 to INT_MAX - 5 would pass the limit by 5; the lower limit is then tried the same
  // way.
  PlayerPrefs::SetInt("Coins", INT_MAX - 5);
  PointsSystem::SetXpPoints(10);
  EXPECT_EQ(PointsSystem::GetXpPoints(), INT_MAX);
  PlayerPrefs::SetInt("Coins", INT_MIN + 5);
  PointsSystem::SetXpPoints(-10);
  EXPECT_EQ(PointsSystem::GetXpPoints(), INT_MIN);
}

TEST_F(PointsSystemTest, LogsTheBalanceBeforeAndAfter) {
  PlayerPrefs::SetInt("Coins", 40);
  // Cleared after the balance is set, so the two lines expected below come from the addition
  // alone.
  Log::ClearHistory();
  PointsSystem::SetXpPoints(-15);
  auto lines = Log::History();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "Points Before Addition : 40_____ THis is the points to be added : -15");
  EXPECT_EQ(lines[0].level, LogLevel::Info);
  EXPECT_EQ(lines[1].text, "Points After Addition : 25");
}

TEST_F(PointsSystemTest, ReadsFollowCoinsSpentElsewhere) {
  PointsSystem::SetXpPoints(300);
  // This spends coins without PointsSystem, so the cache still holds 300. Reading 180 proves that
  // GetXpPoints goes back to the store.
  PlayerPrefs::SetInt(GameConfiguration::CoinsKey, PlayerPrefs::GetInt(GameConfiguration::CoinsKey) - 120);
  EXPECT_EQ(PointsSystem::GetXpPoints(), 180);
}

TEST_F(PointsSystemTest, TheComponentSurvivesLoadsAndOneCopyStays) {
  SceneManager::Register("PtsBattle", 82, [](Scene& s) {
    s.CreateObject("PointsSystem").AddComponent<PointsSystem>();
    s.CreateObject("Arena");
  });
  SceneManager::Register("PtsMenu", 83, [](Scene& s) { s.CreateObject("Menu"); });
  SceneManager::LoadSceneNow("PtsBattle");
  Ref<PointsSystem> first = PointsSystem::instance;
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->gameObject().scene()->isPersistent());

  // Battle, menu, battle again, battle again: still one component.
  for (const char* next : {"PtsMenu", "PtsBattle", "PtsBattle"}) {
    SceneManager::LoadScene(next);
    // The load takes effect at the end of the first frame, and an extra copy removes itself in the
    // second.
    Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), next);
    EXPECT_TRUE(first);
    EXPECT_EQ(PointsSystem::instance.get(), first.get());
    EXPECT_EQ(FindObjectsOfType<PointsSystem>().size(), 1u);
  }
  // The balance is the store's, whichever scene is loaded.
  PointsSystem::SetXpPoints(5);
  // The store began empty and the scene loads paid nothing, so only the 5 just added is there.
  EXPECT_EQ(PointsSystem::GetXpPoints(), 5);
}

}  // namespace
}  // namespace rb::game
