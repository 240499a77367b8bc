// Values that belong together reach the save in one commit, through the real scenes and a real
// preference file: the first-run flag with its gift (main menu, level selection, arena unlock) and a
// tournament's prize with the next tournament and the cup it opens. A kill between two commits used to leave
// the flag without the coins, and the gift lost for good.
#include <algorithm>
#include <vector>

#include "battle_fixture.h"
#include "game/menus/ArenaSelectionManager.h"
#include "game/menus/LevelSelectionHandler.h"
#include "menus_fixture.h"
#include "support/TempDir.h"

namespace rb::game::test {
namespace {

// Every commit that reaches the file, with the keys it stored.
class Commits {
 public:
  void Watch() {
    PlayerPrefs::Store().SetCommitObserver(
        [this](const PrefStore::Commit& c) { commits_.push_back(c.keys); });
  }
  bool Has(const std::vector<std::string>& c, const std::string& key) const {
    return std::find(c.begin(), c.end(), key) != c.end();
  }
  // Commits that store `a`, and how many of them store `b` with it.
  int With(const std::string& a) const {
    return static_cast<int>(
        std::count_if(commits_.begin(), commits_.end(), [&](auto& c) { return Has(c, a); }));
  }
  int WithBoth(const std::string& a, const std::string& b) const {
    return static_cast<int>(
        std::count_if(commits_.begin(), commits_.end(), [&](auto& c) { return Has(c, a) && Has(c, b); }));
  }

 private:
  std::vector<std::vector<std::string>> commits_;
};

// The three places that pay the first-run gift.
enum class Gift { MainMenu, LevelSelection, ArenaUnlock };
std::string GiftName(Gift g) {
  switch (g) {
    case Gift::MainMenu:
      return "MainMenu";
    case Gift::LevelSelection:
      return "LevelSelection";
    case Gift::ArenaUnlock:
      return "ArenaUnlock";
  }
  return "?";
}

class FirstRunCommit : public MenuSceneTest, public ::testing::WithParamInterface<Gift> {
 protected:
  void SetUp() override {
    MenuSceneTest::SetUp();
    ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  }
  ::rb::test::TempDir dir;
  Commits commits;
};

TEST_P(FirstRunCommit, TheFlagAndTheGiftAreOneCommit) {
  LoadMenu(/*firstRun=*/true);
  commits.Watch();
  switch (GetParam()) {
    case Gift::MainMenu:
      Seconds(1.1);
      break;
    case Gift::LevelSelection:
      Click("LevelsBtn");
      Frames(1);
      LevelSelectionHandler::instance->FirstTimeRewarding();
      break;
    case Gift::ArenaUnlock:
      Click("LevelsBtn");
      Frames(1);
      Click("ArenaUnlockBtn");
      Frames(1);
      ArenaSelectionManager::instance->FirstTimeRewarding();
      break;
  }
  EXPECT_GE(Int(GC::CoinsKey), 200);
  EXPECT_EQ(Int(GC::FirstTimePlayedKey), 1);
  ASSERT_GE(commits.With(GC::FirstTimePlayedKey), 1);
  EXPECT_EQ(commits.WithBoth(GC::FirstTimePlayedKey, GC::CoinsKey), commits.With(GC::FirstTimePlayedKey))
      << "a commit stored the first-run flag without the coins";
}

INSTANTIATE_TEST_SUITE_P(Menus, FirstRunCommit,
                         ::testing::Values(Gift::MainMenu, Gift::LevelSelection, Gift::ArenaUnlock),
                         [](const auto& p) { return GiftName(p.param); });

class TournamentCommit : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  }
  ::rb::test::TempDir dir;
  Commits commits;
};

TEST_F(TournamentCommit, ThePrizeAndTheNextTournamentAreOneCommit) {
  SetInt(GC::CoinsKey, 50);
  SetInt(GC::ReviewedKey, 1);
  LoadBattle(2, 1, /*tournament=*/1);
  Frames(1);
  Click("TournamentUiController/startBtn");
  commits.Watch();
  Gc().LevelComplete();
  EXPECT_EQ(Int(GC::SelectedTournamentKey), 2);
  EXPECT_EQ(commits.With(GC::SelectedTournamentKey), 1);
  EXPECT_EQ(commits.WithBoth(GC::SelectedTournamentKey, GC::CoinsKey), 1)
      << "the prize and the next cup apart";
}

}  // namespace
}  // namespace rb::game::test
