// The player's car given its loadout at spawn: the loadout read from a garage record and the flags,
// a car spawned with one (the loadout decides, not the garage or the stored flag), and the battle
// spawning the player's car with the garage selection and the profile's flag.
#include "battle_fixture.h"
#include "cars_fixture.h"
#include "game/cars/CarLoadout.h"
#include "game/content/CarsCatalog.h"
#include "game/menus/FlagsList.h"

namespace rb::game {
namespace {

// Reads the variants in list order. The lists leave out the base variant, so slot i stands for
// level i + 1: level 2 gives {false, true, false} and level 0 gives all false.
std::vector<bool> Shown(const std::vector<Ref<GameObject>>& variants) {
  std::vector<bool> out;
  for (const auto& v : variants) out.push_back(v->activeSelf());
  return out;
}

class CarLoadoutTest : public test::CarsTest {
 protected:
  void SetUp() override {
    CarsTest::SetUp();
    BuildArena();
  }
};

TEST_F(CarLoadoutTest, ReadFromTheGarageRecordAndTheFlagsList) {
  GarageCarsList garage;
  garage.FillFromCars(CurrentCarShapes());
  garage.SelectCarFromGarage(1);
  garage.SaveSelectedItems(1, 2, 0, 3);
  const std::shared_ptr<FlagsList> flags = FlagsList::Shared();
  const std::vector<SpritePtr> all = flags->GetAllFlagsSprite();
  // With two flags or more, the first and the last are different cases in the table below.
  ASSERT_GE(all.size(), 2u);
  const int last = static_cast<int>(all.size()) - 1;

  struct Case {
    int stored;
    int flagIndex;  // expected
  };
  // Both ends of the valid range keep their index. One below, one past the end and far past it all
  // come out as -1, never clamped to the nearest flag.
  for (const Case& c : {Case{0, 0}, Case{last, last}, Case{-1, -1}, Case{last + 1, -1}, Case{1000, -1}}) {
    const CarLoadout l = CarLoadout::Of(garage, flags.get(), c.stored);
    EXPECT_EQ(l.car, 1);
    EXPECT_EQ(l.partLevels, (std::array<int, 4>{1, 2, 0, 3}));
    EXPECT_EQ(l.flagIndex, c.flagIndex) << "stored flag " << c.stored;
    // The sign is tested before the cast, because -1 turned into size_t would be a huge index. An
    // index of -1 has to come with a null flag.
    EXPECT_EQ(l.flag, c.flagIndex >= 0 ? all[static_cast<size_t>(c.flagIndex)] : nullptr);
  }
  EXPECT_EQ(CarLoadout::Of(garage, nullptr, 0).flagIndex, -1) << "no flags list, no flag";

  GarageCarsList empty;  // nothing shown in the garage yet: the basic parts
  EXPECT_EQ(CarLoadout::Of(empty, flags.get(), 0).partLevels, (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(CarLoadoutTest, ACarSpawnedWithALoadoutFollowsItNotTheGarageOrTheStoredFlag) {
  // The run's own selection says one thing...
  auto garage = GarageCarsList::Get();
  garage->SelectCarFromGarage(2);
  garage->SaveSelectedItems(2, 1, 3, 0);
  // The stored flag is 1 and the loadout's is 4, so the logged number tells which of them the car
  // used.
  GameConfiguration::SetIntegerKeyValue(GameConfiguration::UserFlagKey, 1);
  // ...the loadout another.
  const std::vector<SpritePtr> flags = FlagsList::Shared()->GetAllFlagsSprite();
  ASSERT_GE(flags.size(), 5u);
  CarLoadout loadout;
  loadout.car = 2;
  // Every level differs from the garage's {2, 1, 3, 0} in the same slot, so a part read from the
  // wrong source shows up whichever part it is.
  loadout.partLevels = {1, 0, 2, 3};
  loadout.flagIndex = 4;
  loadout.flag = flags[4];

  // Cleared just before the spawn, so the two log checks below see only what this car wrote.
  Log::ClearHistory();
  GameObject& car = SpawnPlayerCar(*playerTemplates.at(2), loadout);
  auto& p = *car.GetComponent<PlayerController>();
  // Checked before any Step: the flag has to be set during the spawn itself, not in the car's
  // first frame.
  EXPECT_EQ(p.PlayerFlagSprite, flags[4]) << "the flag is there when the car wakes";
  EXPECT_EQ(p.playerFlag, flags[4]);
  EXPECT_TRUE(Log::Contains("Flag Found : 4"));
  EXPECT_FALSE(Log::Contains("Flag Found : 1"));
  EXPECT_EQ(car.name, "Tester");

  // The garage changes before the car's first frame: the car keeps what it was given.
  garage->SaveSelectedItems(3, 3, 3, 3);
  // The parts are applied by now. Back bumper 1 adds 10 health, front bumper 0 leaves the damage
  // alone and engine 2 sets the speed. Had the car read the garage again, it would show level 3
  // for all four.
  Step();
  const PlayerCarSpec& desc = CarsCatalog::Get().playerCars[2];
  EXPECT_EQ(HealthOf(p).maxHealth, static_cast<int>(desc.health) + 10);
  EXPECT_EQ(p.attacker->damageAmount, desc.damageAmount);
  EXPECT_FLOAT_EQ(p.speed, UpgradedSpeed(desc.speed, 2));
  EXPECT_EQ(Shown(p.backBumpers), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Shown(p.engines), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(Shown(p.Wheels), (std::vector<bool>{false, false, true}));
  ASSERT_TRUE(p.loadout());
  EXPECT_EQ(p.loadout()->partLevels, loadout.partLevels);
}

TEST_F(CarLoadoutTest, SpawningLeavesTheTemplateAsItWasAndAnInactiveTemplateGivesAnInactiveCopy) {
  GameObject& tmpl = *playerTemplates.at(0);
  CarLoadout loadout;
  // Only the engine is raised, so the speed alone tells later whether the sleeping copy kept its
  // loadout.
  loadout.partLevels = {0, 0, 1, 0};

  GameObject& live = SpawnPlayerCar(tmpl, loadout);
  EXPECT_TRUE(tmpl.activeSelf());
  EXPECT_TRUE(live.activeInHierarchy());
  // The loadout belongs to the copy. If it stayed on the template, later copies could start with
  // another car's parts.
  EXPECT_FALSE(tmpl.GetComponent<PlayerController>()->loadout()) << "the template is not given it";

  tmpl.SetActive(false);
  GameObject& asleep = SpawnPlayerCar(tmpl, loadout);
  EXPECT_FALSE(tmpl.activeSelf());
  EXPECT_FALSE(asleep.activeInHierarchy());
  auto& p = *asleep.GetComponent<PlayerController>();
  // The copy is woken through its own flag while the template stays inactive. The Step after it
  // gives the car the frame in which the engine level reaches its speed.
  asleep.SetActive(true);
  Step();
  EXPECT_FLOAT_EQ(p.speed, UpgradedSpeed(CarsCatalog::Get().playerCars[0].speed, 1))
      << "woken later, it still has its loadout";
}

class BattleLoadoutTest : public test::BattleTest {
 protected:
  using GC = GameConfiguration;
};

TEST_F(BattleLoadoutTest, TheBattleSpawnsThePlayersCarWithTheGarageSelectionAndTheProfilesFlag) {
  auto garage = GarageCarsList::Get();
  SetInt(garage->carsDatas.at(1)->vehicleName, 1);  // bought: a battle needs an owned car
  garage->SelectCarFromGarage(1);
  garage->SaveSelectedItems(2, 0, 1, 2);
  SetInt(GC::UserFlagKey, 3);
  // The selection, the levels and the flag are stored before loading, since the car keeps the
  // loadout it is given at spawn.
  LoadBattle(0);
  Frames(2);

  PlayerController* p = Player();
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->loadout()) << "the match controller gave the car its loadout";
  EXPECT_EQ(p->loadout()->car, 1);
  EXPECT_EQ(p->loadout()->partLevels, (std::array<int, 4>{2, 0, 1, 2}));
  EXPECT_EQ(p->PlayerFlagSprite, FlagsList::Shared()->GetAllFlagsSprite().at(3));
  const PlayerCarSpec& desc = CarsCatalog::Get().playerCars[1];
  // From levels {2, 0, 1, 2}, the engine is at 1, which sets the speed, and the wheels are at 2,
  // which shows the second variant.
  EXPECT_FLOAT_EQ(p->speed, UpgradedSpeed(desc.speed, 1));
  EXPECT_EQ(Shown(p->Wheels), (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace rb::game
