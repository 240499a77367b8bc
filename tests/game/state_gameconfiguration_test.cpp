// The store's vocabulary: every key string in declaration order, the defaults of a fresh install, and
// the rule that only the first GameConfiguration of a run survives scene loads.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "game/state/GameConfiguration.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace rb::game {
namespace {

using GC = GameConfiguration;

// The strings are the names under which values are saved, so changing one makes existing saves
// read as defaults for that key. Both vectors are compared whole: a renamed, added, removed or
// moved entry fails the test, and the table must then change with the declaration. Field names are
// matched as spelled, including the lower-case k in SelectedTournamentStepskey and the two last
// fields, which have no Key suffix.
TEST(GameConfigurationKeys, EveryKeyStringInDeclarationOrder) {
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"CashKey", "Cash"},
      {"GoldKey", "Gold"},
      {"CoinsKey", "Coins"},
      {"GemsKey", "Gems"},
      {"GunKey", "Gun"},
      {"SelectedItemKey", "SelectedItem_"},
      {"SelectedLevelKey", "SelectedLevel_"},
      {"CompletedLevelsKey", "CompletedLevels_"},
      {"SelectedModeKey", "SelectedMode_"},
      {"SelectedArenaKey", "SelectedArena_"},
      {"CompletedArenaKey", "CompletedArena_"},
      {"SelectedTournamentKey", "SelectedTournament_"},
      {"UnlockedTournamentKey", "UnlockedTournament_"},
      {"SelectedTournamentStepskey", "SelectedTournamentSteps_"},
      {"SelectedEnvironmentKey", "SelectedEnvironment_"},
      {"SoundKey", "Sound"},
      {"MusicKey", "Music"},
      {"ReviewedKey", "Reviewed"},
      {"GiveRewardKey", "Rewarded"},
      {"FirstTimePlayedKey", "FirstTimePlayed"},
      {"EngineKey", "_Engine_"},
      {"FrontBumperKey", "_FrontBumper_"},
      {"BackBumperKey", "_BackBumper_"},
      {"WheelsKey", "_Wheels_"},
      {"SelectedEngineKey", "_SelectedEngine_"},
      {"SelectedFrontBumperKey", "_SelectedFrontBumper_"},
      {"SelectedBackBumperKey", "_SelectedBackBumper_"},
      {"SelectedWheelsKey", "_SelectedWheels_"},
      {"CarsDataEnteredKey", "CarsDataEntered"},
      {"UserNameKey", "UserName"},
      {"UserFlagKey", "UserFlag"},
      {"UserProfileSet", "UserProfileSet"},
      {"GarageClicked", "GarageClicked"},
  };
  std::vector<std::pair<std::string, std::string>> actual;
  // Each entry holds a pointer to its key string, so it is dereferenced here to compare text with
  // text.
  for (const auto& k : GC::Keys()) actual.emplace_back(std::string(k.field), *k.value);
  EXPECT_EQ(actual, expected);
}

// Compares addresses, not text: a list holding copies of the strings would pass the test above and
// fail here.
TEST(GameConfigurationKeys, TheListPointsAtTheFieldsThemselves) {
  const auto& keys = GC::Keys();
  // An assertion rather than an expectation, because keys[32] below would be out of range in a
  // shorter list.
  ASSERT_EQ(keys.size(), 33u);
  EXPECT_EQ(keys[0].value, &GC::CashKey);
  EXPECT_EQ(keys[2].value, &GC::CoinsKey);
  EXPECT_EQ(keys[18].value, &GC::GiveRewardKey);
  EXPECT_EQ(keys[32].value, &GC::GarageClicked);
}

class GameConfigurationStore : public ::testing::Test {
 protected:
  // The store is static and shared by the tests, so each one starts with an empty one in memory.
  // TearDown does the same, which also replaces a file store that a test has opened.
  void SetUp() override { PlayerPrefs::UseInMemory(); }
  void TearDown() override { PlayerPrefs::UseInMemory(); }
};

TEST_F(GameConfigurationStore, AFreshInstallReadsEveryKeyAsItsDefault) {
  // Each key is read through all three typed accessors, whatever type the game keeps under it: an
  // absent key gives 0, 0.0f or an empty string.
  for (const auto& k : GC::Keys()) {
    EXPECT_EQ(GC::GetIntegerKeyValue(*k.value), 0) << k.field;
    EXPECT_EQ(GC::GetFloatKeyValue(*k.value), 0.0f) << k.field;
    EXPECT_EQ(GC::GetStringKeyValue(*k.value), "") << k.field;
  }
  // The profile screen stores "You" later; before that the name is empty.
  EXPECT_EQ(GC::GetStringKeyValue(GC::UserNameKey), "");
}

TEST_F(GameConfigurationStore, AccessorsWriteThroughToTheStoreUnderTheKeyString) {
  GC::SetIntegerKeyValue(GC::CoinsKey, 250);
  // The name has a character outside ASCII, so the comparison also shows that text comes back
  // unchanged.
  GC::SetStringKeyValue(GC::UserNameKey, "Zoë");
  // This key is not in the list: the accessors take whatever string they are given.
  GC::SetFloatKeyValue("SomeFloat", 0.75f);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 250);
  EXPECT_EQ(PlayerPrefs::GetString("UserName"), "Zoë");
  EXPECT_EQ(GC::GetIntegerKeyValue(GC::CoinsKey), 250);
  EXPECT_EQ(GC::GetStringKeyValue(GC::UserNameKey), "Zoë");
  EXPECT_FLOAT_EQ(GC::GetFloatKeyValue("SomeFloat"), 0.75f);
  // Direct store access with the same key is interchangeable with the accessors.
  PlayerPrefs::SetInt(GC::SelectedModeKey, 2);
  EXPECT_EQ(GC::GetIntegerKeyValue(GC::SelectedModeKey), 2);
  // The setter stores the value as it is, with no floor at zero.
  GC::SetIntegerKeyValue(GC::CoinsKey, -40);
  EXPECT_EQ(GC::GetIntegerKeyValue(GC::CoinsKey), -40);
}

TEST_F(GameConfigurationStore, ValuesSurviveAReopenOfTheFile) {
  test::TempDir dir;
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  GC::SetIntegerKeyValue(GC::SelectedArenaKey, 3);
  GC::SetStringKeyValue(GC::UserNameKey, "Ann");
  // Closing before the second Open makes the reads below come from the file and not from values
  // still held in memory.
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  EXPECT_EQ(GC::GetIntegerKeyValue(GC::SelectedArenaKey), 3);
  EXPECT_EQ(GC::GetStringKeyValue(GC::UserNameKey), "Ann");
  // Closed while the directory object still exists: it is a local of this test and is destroyed
  // before TearDown runs.
  PlayerPrefs::Close();
}

class GameConfigurationLifecycle : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PlayerPrefs::UseInMemory();
    // Both scenes create their own GameConfiguration, so loading either one after the other brings
    // in a second copy. The extra object shows whether the rest of a scene is left alone when that
    // copy goes.
    for (auto [name, index] : {std::pair{"CfgFirst", 80}, std::pair{"CfgSecond", 81}}) {
      SceneManager::Register(name, index, [](Scene& s) {
        s.CreateObject("GameConfiguration").AddComponent<GC>();
        s.CreateObject("Thing");
      });
    }
  }
  static int liveCount() { return static_cast<int>(FindObjectsOfType<GC>().size()); }
};

TEST_F(GameConfigurationLifecycle, TheFirstSurvivesLoadsAndLaterCopiesRemoveTheirObject) {
  SceneManager::LoadSceneNow("CfgFirst");
  // The reference is taken before the next load, so the later checks can tell the surviving object
  // from a newcomer that has taken over the instance.
  Ref<GC> first = GC::instance;
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->gameObject().scene()->isPersistent());

  SceneManager::LoadScene("CfgSecond");
  Frames(1);  // the load happens at the end of this frame; the copy destroys itself in the next
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "CfgSecond");
  EXPECT_TRUE(first);
  EXPECT_EQ(GC::instance.get(), first.get());
  EXPECT_EQ(liveCount(), 1);
  EXPECT_NE(GameObject::Find("Thing"), nullptr);  // the rest of the new scene is untouched

  // Going back to the scene the survivor came from creates a copy again. Two frames cover the load
  // and the copy's removal.
  SceneManager::LoadScene("CfgFirst");
  Frames(2);
  EXPECT_EQ(GC::instance.get(), first.get());
  EXPECT_EQ(liveCount(), 1);
}

TEST_F(GameConfigurationLifecycle, TheAccessorsNeedNoInstance) {
  // No scene has been loaded in this test, so the calls below depend on the static store alone.
  EXPECT_FALSE(GC::instance);
  GC::SetIntegerKeyValue(GC::MusicKey, 1);
  EXPECT_EQ(GC::GetIntegerKeyValue(GC::MusicKey), 1);
}

}  // namespace
}  // namespace rb::game
