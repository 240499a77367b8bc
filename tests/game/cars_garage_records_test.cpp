// The garage records: a record's constructor and accessors, the list's selection rules, and how the
// game's one list keeps itself in the preference store across restarts and through damaged or
// outdated documents.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Core.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/content/CarsCatalog.h"
#include "game/garage/CarsData.h"
#include "support/TempDir.h"

namespace rb::game {
namespace {

using nlohmann::json;

// Tests the garage records in three layers: a single CarsData, a GarageCarsList the test owns, and
// the list from GarageCarsList::Get(), which lives in a preference file. The store tests go
// through Restart(), which drops the loaded assets and reopens the same folder, so what the next
// list holds has to come from the file. Documents planted with SetDocument() before a restart play
// the part of records left by an earlier run. The arrays handed to constructors are filled with 7,
// a value no record should keep.
std::vector<int> ofLength(size_t n, int fill = 7) { return std::vector<int>(n, fill); }

// Builds an unpurchased record whose four part arrays have the same length. With the default of 4,
// each starts as {1, 0, 0, 0} and position 3 is the last valid one.
CarsData car(const std::string& name, size_t variants = 4) {
  return CarsData(name, 0, ofLength(variants), ofLength(variants), ofLength(variants), ofLength(variants));
}

// The arguments come in the order back bumpers, front bumpers, engines, wheels. Their lengths 2,
// 4, 3 and 0 all differ, so two swapped arrays would show. The 7s are discarded: position 0
// becomes 1, the owned base variant, and the rest become 0. An empty array stays empty and gets no
// base flag.
TEST(CarsDataTest, ConstructorTakesOnlyTheLengthsAndOwnsTheBaseVariants) {
  CarsData d("Bluestreak", 1, ofLength(2), ofLength(4), ofLength(3), {});
  EXPECT_EQ(d.vehicleName, "Bluestreak");
  EXPECT_EQ(d.isCarPurchased, 1);
  EXPECT_EQ(d.BackBumpers, (std::vector<int>{1, 0}));
  EXPECT_EQ(d.FrontBumpers, (std::vector<int>{1, 0, 0, 0}));
  EXPECT_EQ(d.Engines, (std::vector<int>{1, 0, 0}));
  EXPECT_TRUE(d.Wheels.empty());
  EXPECT_EQ(d.GetSelectedItemsIndexes(), (std::array<int, 4>{0, 0, 0, 0}));

  // The array is rewritten in place and, whatever the name suggests, position 0 ends as 1: {0, 5,
  // 5} becomes {1, 0, 0}.
  std::vector<int> a{0, 5, 5};
  CarsData::SetDefaultValueToZero(a);
  EXPECT_EQ(a, (std::vector<int>{1, 0, 0}));
}

TEST(CarsDataTest, SelectedPositionsComeBackInBackFrontEngineWheelsOrder) {
  CarsData d = car("A");
  d.SetSelectedItemsValue(1, 2, 3, 0);
  EXPECT_EQ(d.GetSelectedItemsIndexes(), (std::array<int, 4>{1, 2, 3, 0}));
}

TEST(CarsDataTest, EachPartKindReachesItsOwnArrayAndOtherTypesReachNothing) {
  struct Case {
    ItemType type;
    // Pointers to members let one loop check all four kinds: each case names the array and the
    // selection field that its type must reach.
    std::vector<int> CarsData::*array;
    int CarsData::*selected;
  };
  const Case cases[] = {{ItemType::Engine, &CarsData::Engines, &CarsData::_selectedEngine},
                        {ItemType::Front_Bumper, &CarsData::FrontBumpers, &CarsData::_selectedFront},
                        {ItemType::Back_Bumper, &CarsData::BackBumpers, &CarsData::_selectedBack},
                        {ItemType::Wheels, &CarsData::Wheels, &CarsData::_selectedWheel}};
  for (const auto& c : cases) {
    CarsData d = car("A");
    // An untouched copy to compare with, so that a write landing in another kind's array is
    // noticed.
    const CarsData before = d;
    d.PurchaseIndividualItem(c.type, 2, 1);
    d.SelectIndividualItem(c.type, 2);
    EXPECT_EQ(d.*c.array, (std::vector<int>{1, 0, 1, 0})) << static_cast<int>(c.type);
    EXPECT_EQ(d.*c.selected, 2);
    EXPECT_EQ(d.GetIndividualItemVal(c.type, 2), 1);
    EXPECT_EQ(d.GetIndividualItemVal(c.type, 1), 0);
    for (const auto& other : cases)
      if (other.type != c.type) {
        EXPECT_EQ(d.*other.array, before.*other.array);
        EXPECT_EQ(d.*other.selected, 0);
      }
  }
  // A type that is no part kind is ignored by both writes. The read gives 0 even though position 0
  // holds 1 in all four arrays, so it cannot have come from one of them.
  CarsData d = car("A");
  d.PurchaseIndividualItem(ItemType::none, 1, 1);
  d.SelectIndividualItem(ItemType::none, 3);
  EXPECT_EQ(d.GetIndividualItemVal(ItemType::none, 0), 0);
  EXPECT_EQ(d.GetSelectedItemsIndexes(), (std::array<int, 4>{0, 0, 0, 0}));
  for (const auto* a : {&d.BackBumpers, &d.FrontBumpers, &d.Engines, &d.Wheels})
    EXPECT_EQ(*a, (std::vector<int>{1, 0, 0, 0}));
}

TEST(CarsDataTest, PositionsOutsideAnArrayWriteNothingAndReadZero) {
  CarsData d = car("A", 3);
  // With three variants the valid positions are 0 to 2, so -1 and 3 lie just outside on either
  // side. Reading there gives 0, the same answer as for a part that is not owned.
  for (int index : {-1, 3, 1000}) {
    d.PurchaseIndividualItem(ItemType::Engine, index, 1);
    EXPECT_EQ(d.GetIndividualItemVal(ItemType::Engine, index), 0);
  }
  EXPECT_EQ(d.Engines, (std::vector<int>{1, 0, 0}));
}

TEST(GarageCarsListTest, SelectionFollowsTheWalkAndIgnoresPositionsOutsideTheList) {
  GarageCarsList list;
  list.AddCar(car("A"));
  list.AddCar(car("B"));
  list.SelectCarFromGarage(1);
  ASSERT_TRUE(list.SelectedCar);
  EXPECT_EQ(list.SelectedCar, list.carsDatas[1]) << "the selected car is the list's record, not a copy";

  // A position outside the list is still stored in selectedCarIndex, but SelectedCar stays on the
  // last valid car. The two can therefore disagree, and code that needs the car should read
  // SelectedCar.
  list.SelectCarFromGarage(5);
  EXPECT_EQ(list.selectedCarIndex, 5);
  EXPECT_EQ(list.SelectedCar->vehicleName, "B");

  // Emptying the list does not drop the selected record, because SelectedCar still holds it.
  // Position 0 is now outside the empty list, so selecting it changes the index only.
  const auto kept = list.SelectedCar;
  list.ResetData();
  EXPECT_TRUE(list.carsDatas.empty());
  list.SelectCarFromGarage(0);
  EXPECT_EQ(list.selectedCarIndex, 0);
  EXPECT_EQ(list.SelectedCar, kept);
}

// Saving the fitted parts and marking the purchase take no car argument; both act on whichever
// record is selected. Car 0 is checked to show that its neighbour is left alone.
TEST(GarageCarsListTest, OperationsOnTheSelectedCarChangeTheRecordInTheList) {
  GarageCarsList list;
  list.AddCar(car("A"));
  list.AddCar(car("B"));
  list.SelectCarFromGarage(1);
  list.SaveSelectedItems(1, 2, 3, 0);
  list.SetCarPurchased();
  EXPECT_EQ(list.carsDatas[1]->GetSelectedItemsIndexes(), (std::array<int, 4>{1, 2, 3, 0}));
  EXPECT_EQ(list.GetSelectedItemsIndex(), (std::array<int, 4>{1, 2, 3, 0}));
  EXPECT_EQ(list.carsDatas[1]->isCarPurchased, 1);
  EXPECT_EQ(list.carsDatas[0]->isCarPurchased, 0);
}

// The game's list in a real preference file: each test starts a fresh run with an empty folder.
class GarageRecordsStoreTest : public ::testing::Test {
 protected:
  // The tests count log lines and notices, so leftovers from earlier tests must go first. The
  // first start then creates the records in this test's empty folder.
  void SetUp() override {
    Log::ClearHistory();
    Notices::Clear();
    Restart();
  }
  void TearDown() override {
    DataAssets::Clear();
    PlayerPrefs::Close();
  }
  // Ends the run (the file closes, the process's assets go) and starts the next one.
  std::shared_ptr<GarageCarsList> Restart() {
    // Without clearing the assets, Get() would hand back the list already in memory and the file
    // would never be read. The folder stays the same, so the stored documents carry over.
    DataAssets::Clear();
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir.path());
    return GarageCarsList::Get();
  }
  // Counts log entries, not occurrences: an entry that holds the fragment twice still adds 1.
  static int logLines(const std::string& fragment) {
    int n = 0;
    for (const auto& l : Log::History()) n += l.text.find(fragment) != std::string::npos;
    return n;
  }
  test::TempDir dir;
};

TEST_F(GarageRecordsStoreTest, AFreshInstallGetsOneRecordPerCarWithTheFirstOwnedAndSelected) {
  auto list = GarageCarsList::Get();
  const CarsCatalog& cars = CarsCatalog::Get();
  ASSERT_EQ(list->carsDatas.size(), cars.playerCars.size());
  for (size_t i = 0; i < cars.playerCars.size(); ++i) {
    EXPECT_EQ(list->carsDatas[i]->vehicleName, cars.playerCars[i].name);
    EXPECT_EQ(list->carsDatas[i]->isCarPurchased, i == 0 ? 1 : 0);
    // Entry 2 of the catalogue's parts is the engines, so a record carries one engine flag for
    // each engine variant on sale.
    EXPECT_EQ(list->carsDatas[i]->Engines.size(), cars.parts[2].variants.size());
  }
  EXPECT_EQ(list->SelectedCar, list->carsDatas[0]);
  // The list is registered as a data asset under this name, which is why DataAssets::Clear() in
  // Restart() is enough to drop it.
  EXPECT_EQ(list.get(), DataAssets::Get<GarageCarsList>("__GarageCarsList").get());
  EXPECT_EQ(GarageCarsList::Get(), list) << "one list for the whole run";
}

// There is no explicit save step here. Changes made through the list and changes made directly on
// the selected record must both reach the file by themselves.
TEST_F(GarageRecordsStoreTest, BoughtAndFittedPartsAndTheSelectionSurviveARestart) {
  auto list = GarageCarsList::Get();
  list->SelectCarFromGarage(2);
  list->SetCarPurchased();
  list->SelectedCar->PurchaseIndividualItem(ItemType::Engine, 3, 1);
  list->SelectedCar->SelectIndividualItem(ItemType::Engine, 3);
  list->SelectedCar->PurchaseIndividualItem(ItemType::Back_Bumper, 1, 1);
  // Replaces all four selections at once: it fits back bumper 1, which was only bought so far, and
  // repeats engine 3 so that it stays fitted.
  list->SaveSelectedItems(1, 0, 3, 0);

  auto next = Restart();
  // The old list is still held here, so the new one cannot reuse its address. Different pointers
  // prove that a new list was loaded.
  ASSERT_NE(next, list);
  EXPECT_EQ(next->selectedCarIndex, 2);
  ASSERT_TRUE(next->SelectedCar);
  EXPECT_EQ(next->SelectedCar, next->carsDatas[2]);
  EXPECT_EQ(next->SelectedCar->isCarPurchased, 1);
  EXPECT_EQ(next->SelectedCar->Engines, (std::vector<int>{1, 0, 0, 1}));
  EXPECT_EQ(next->SelectedCar->BackBumpers, (std::vector<int>{1, 1, 0, 0}));
  EXPECT_EQ(next->GetSelectedItemsIndex(), (std::array<int, 4>{1, 0, 3, 0}));
  EXPECT_EQ(next->carsDatas[1]->isCarPurchased, 0);
}

TEST_F(GarageRecordsStoreTest, TheGaragesOwnFillReplacesTheListAndIsKept) {
  // What the car browser does on its first wake: empty the list and add its cars.
  auto list = GarageCarsList::Get();
  list->ResetData();
  list->AddCar(CarsData("Firecracker", 1, ofLength(4), ofLength(4), ofLength(4), ofLength(4)));
  list->AddCar(CarsData("Bluestreak", 0, ofLength(4), ofLength(4), ofLength(4), ofLength(4)));
  list->SelectCarFromGarage(1);
  // Marks the purchase on the record itself instead of through the list's SetCarPurchased(); this
  // route has to be stored as well.
  list->SelectedCar->CarPurchased();

  auto next = Restart();
  // Only two cars were stored, but a start matches the records to the catalogue and adds cars that
  // are missing, hence a lower bound.
  ASSERT_GE(next->carsDatas.size(), 2u);
  EXPECT_EQ(next->carsDatas[1]->vehicleName, "Bluestreak");
  EXPECT_EQ(next->carsDatas[1]->isCarPurchased, 1);
  EXPECT_EQ(next->SelectedCar, next->carsDatas[1]);
}

TEST_F(GarageRecordsStoreTest, OutdatedRecordsKeepWhatMatchesWithOneLogLine) {
  const CarsCatalog& cars = CarsCatalog::Get();
  const std::string first = cars.playerCars[0].name, second = cars.playerCars[1].name;
  // A record of an older game: car 1 had six engines and a fitted sixth one, car 0 only two
  // engines, a car that no longer exists, and the later cars are missing.
  GarageCarsList old;
  CarsData& a = old.AddCar(CarsData(first, 1, ofLength(4), ofLength(4), ofLength(2), ofLength(4)));
  a.PurchaseIndividualItem(ItemType::Engine, 1, 1);
  old.AddCar(CarsData("Retired", 1, ofLength(4), ofLength(4), ofLength(4), ofLength(4)));
  CarsData& b = old.AddCar(CarsData(second, 1, ofLength(4), ofLength(4), ofLength(6), ofLength(4)));
  b.PurchaseIndividualItem(ItemType::Engine, 2, 1);
  b.PurchaseIndividualItem(ItemType::Engine, 5, 1);
  b.SetSelectedItemsValue(1, 0, 5, 0);
  b.Engines[0] = 0;  // a damaged base flag
  // The old order is first car, Retired, second car, so position 2 selects the second car. Once
  // Retired is dropped, that car sits at position 1.
  old.SelectCarFromGarage(2);
  // This overwrites what SetUp's start stored. The log is cleared afterwards so that the counts
  // below cover the coming restart alone.
  PlayerPrefs::SetDocument(GarageCarsList::kDocumentName, old.ToDocument());
  Log::ClearHistory();

  auto list = Restart();
  ASSERT_EQ(list->carsDatas.size(), cars.playerCars.size());
  // Two stored flags {1, 1} are widened to the four engines of today, and the added ones are not
  // owned.
  EXPECT_EQ(list->carsDatas[0]->Engines, (std::vector<int>{1, 1, 0, 0}));
  EXPECT_EQ(list->carsDatas[1]->vehicleName, second);
  EXPECT_EQ(list->carsDatas[1]->isCarPurchased, 1);
  // The six stored flags were {0, 0, 1, 0, 0, 1}. Cutting them to four loses the sixth engine,
  // engine 2 stays owned, and the base flag is set back to 1.
  EXPECT_EQ(list->carsDatas[1]->Engines, (std::vector<int>{1, 0, 1, 0}));
  // Engine 5 lies outside the four that remain, so the engine falls back to the base at 0. Back
  // bumper 1 is still a valid position and stays fitted.
  EXPECT_EQ(list->carsDatas[1]->GetSelectedItemsIndexes(), (std::array<int, 4>{1, 0, 0, 0}));
  for (size_t i = 2; i < list->carsDatas.size(); ++i) {
    EXPECT_EQ(list->carsDatas[i]->vehicleName, cars.playerCars[i].name);
    EXPECT_EQ(list->carsDatas[i]->isCarPurchased, 0);
  }
  EXPECT_EQ(list->selectedCarIndex, 1) << "the selection follows its car to its new position";
  EXPECT_EQ(list->SelectedCar, list->carsDatas[1]);
  EXPECT_EQ(logLines("Garage records matched to the current cars"), 1);
  EXPECT_EQ(logLines("Retired"), 1);

  // The matched records were stored: the next start finds nothing to change.
  Log::ClearHistory();
  auto again = Restart();
  // The shorter fragment covers both the matched and the could-not-be-read messages, so neither
  // may appear on this start.
  EXPECT_EQ(logLines("Garage records"), 0);
  EXPECT_EQ(again->carsDatas[1]->Engines, (std::vector<int>{1, 0, 1, 0}));
}

TEST_F(GarageRecordsStoreTest, AnUnreadableDocumentStartsAfreshWithOneMessageAndIsKeptAside) {
  // Each text fails in its own way: broken syntax, a car name of the wrong type, an unknown
  // version, an array where an object belongs, a selection index that is text, and a flag array
  // with text among its numbers.
  const std::string bad[] = {
      "{nope",
      R"({"version":1,"selectedCarIndex":0,"selectedCar":0,"carsDatas":[{"vehicleName":3}]})",
      R"({"version":99,"carsDatas":[]})",
      R"([1,2,3])",
      R"({"version":1,"selectedCarIndex":"x","selectedCar":0,"carsDatas":[]})",
      R"({"version":1,"selectedCarIndex":0,"selectedCar":0,"carsDatas":[{"vehicleName":"A","isCarPurchased":1,"BackBumpers":[1,"x"],"FrontBumpers":[1],"Engines":[1],"Wheels":[1],"_selectedBack":0,"_selectedFront":0,"_selectedEngine":0,"_selectedWheel":0}]})",
  };
  for (const auto& text : bad) {
    PlayerPrefs::SetDocument(GarageCarsList::kDocumentName, text);
    // Each pass expects exactly one log line and one notice, so the history of the previous pass
    // has to go.
    Log::ClearHistory();
    Notices::Clear();
    auto list = Restart();
    EXPECT_EQ(list->carsDatas.size(), CarsCatalog::Get().playerCars.size()) << text;
    EXPECT_EQ(list->carsDatas[0]->isCarPurchased, 1);
    EXPECT_EQ(logLines("Garage records could not be read"), 1) << text;
    EXPECT_EQ(Notices::History().size(), 1u);
    // The rejected text is kept word for word under a separate name. There is one such slot, so
    // each pass finds its own text there and not that of the pass before.
    EXPECT_EQ(PlayerPrefs::GetDocument("GarageCarsList.unreadable"), text);
    // The fresh records replaced the damaged ones.
    EXPECT_TRUE(json::parse(*PlayerPrefs::GetDocument(GarageCarsList::kDocumentName)).is_object());
  }
}

// Only the list from Get() is tied to the preference store. The document written by SetUp's start
// must be unchanged after a purchase on a list the test made itself.
TEST_F(GarageRecordsStoreTest, AStandAloneListNeverTouchesTheStore) {
  auto before = PlayerPrefs::GetDocument(GarageCarsList::kDocumentName);
  GarageCarsList list;
  list.AddCar(car("Scratch"));
  list.SelectCarFromGarage(0);
  list.SetCarPurchased();
  EXPECT_EQ(PlayerPrefs::GetDocument(GarageCarsList::kDocumentName), before);
}

}  // namespace
}  // namespace rb::game
