// The car browser through the real menu scene: the first run's records, browsing with wrap-around,
// buying with the three balances and the sorry panel, selecting into the loading screen, ownership
// under each car's name, the stored car shown on opening.
#include <gtest/gtest.h>

#include "garage_fixture.h"

namespace rb::game::test {
namespace {

// Works the garage through its buttons and compares the places that must agree afterwards: the
// PlayerPrefs keys, the CarsData records, the ItemSelectionManager's counter and the texts and
// buttons on screen. The balances, ownership keys and selection a test starts from are written
// before OpenGarage, so the menu scene finds them when it loads. Prices and list lengths are
// changed after it, because they belong to the manager of the loaded scene. Tests about the
// battle's car go on through the loading screen, or load "GamePlay" directly, and recognise the
// car by its body picture. The parameterized suites derive from this class and share its helpers.
class GarageBrowserTest : public GarageTest {};

TEST_F(GarageBrowserTest, FirstRun_EveryCarGetsARecordAndOnlyCarZeroIsOwned) {
  OpenGarage();
  EXPECT_EQ(Int(GC::CarsDataEnteredKey), 1);
  const auto& cars = Cars().playerCars;
  ASSERT_EQ(Garage().carsDatas.size(), cars.size());
  // Records and catalog cars are matched by position, so index i must mean the same car in both
  // lists.
  for (size_t i = 0; i < cars.size(); ++i) {
    const CarsData& r = Record(static_cast<int>(i));
    EXPECT_EQ(r.vehicleName, cars[i].name);
    EXPECT_EQ(r.isCarPurchased, i == 0 ? 1 : 0) << r.vehicleName;
    const std::array<int, 4> counts = Cars().variantCounts();
    EXPECT_EQ(r.BackBumpers.size(), static_cast<size_t>(counts[0]));
    // One flag per variant, 1 for owned: a new record owns variant 0 of the engine and nothing
    // else of it.
    EXPECT_EQ(r.Engines, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(r.GetSelectedItemsIndexes(), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_FALSE(PlayerPrefs::HasKey(cars[i].name)) << "no ownership key before any purchase";
  }
  // With no key stored the browser starts at car 0, which counts as owned, so SELECT is offered
  // instead of the price.
  EXPECT_EQ(Ism().counter, 0);
  EXPECT_EQ(ShownName(), cars[0].name);
  EXPECT_TRUE(Active("ItemSelectionPanel/selectBtn"));
  EXPECT_FALSE(Active("ItemSelectionPanel/purchaseBtn"));
}

TEST_F(GarageBrowserTest, TheRecordsAreFilledOnceOnly) {
  OpenGarage();
  // This hand-made purchase serves as a marker: filling the records again from the catalog would
  // wipe it out.
  Record(3).PurchaseIndividualItem(ItemType::Wheels, 2, 1);
  Click("ItemSelectionPanel/backBtn");
  LoadScene("MainMenu");
  Frames(1);
  MainMenuController::instance->ShowItemSelectionPanel(true);
  Frames(1);
  EXPECT_EQ(Record(3).Wheels[2], 1) << "a second wake must not refill the records";
}

// The start is stored as the selected car before the garage opens, and shown lists the counter
// expected after each click in turn.
struct WrapCase {
  int start;
  const char* button;
  std::vector<int> shown;
};

class GarageWrapTest : public GarageBrowserTest, public ::testing::WithParamInterface<WrapCase> {};

// Browsing does not depend on ownership: no car is bought here, yet each one can be opened on and
// stepped through. The case starting at 3 with next gives 4, then 0 by wrapping, then 1.
TEST_P(GarageWrapTest, BrowsingWrapsAround) {
  const WrapCase& c = GetParam();
  SetInt(GC::SelectedItemKey, c.start);
  OpenGarage();
  // Stops here if the garage opened on another car, since every later expectation counts from this
  // start.
  ASSERT_EQ(Ism().counter, c.start);
  for (int expected : c.shown) {
    Click(std::string("ItemSelectionPanel/") + c.button);
    EXPECT_EQ(Ism().counter, expected);
    EXPECT_EQ(ShownName(), CarName(expected));
    // Exactly the shown car's visual is active.
    for (int i = 0; i < static_cast<int>(Ism().itemsList.size()); ++i)
      EXPECT_EQ(FindCar(CarName(i))->activeSelf(), i == expected) << CarName(i);
  }
}

// Five cars: from the next-to-last car, next shows the last and then car 0; previous from car 0 shows
// the last one.
INSTANTIATE_TEST_SUITE_P(Cases, GarageWrapTest,
                         ::testing::Values(WrapCase{3, "nextItemBtn", {4, 0, 1}},
                                           WrapCase{1, "nextItemBtn", {2, 3}},
                                           WrapCase{0, "prevItemBtn", {4, 3}},
                                           WrapCase{1, "prevItemBtn", {0, 4}}));

// Only the manager's list is shortened; the catalog still has all its cars. The wrap must
// therefore come from the size of itemsList: 0 to 1, 1 to 2, then back to 0.
TEST_F(GarageBrowserTest, WithThreeCars_NextFromCarOneShowsCarTwoThenCarZero) {
  OpenGarage();
  // The list as a scene with three cars would hold it.
  Ism().itemsList.resize(3);
  Click("ItemSelectionPanel/nextItemBtn");
  ASSERT_EQ(Ism().counter, 1);
  Click("ItemSelectionPanel/nextItemBtn");
  EXPECT_EQ(ShownName(), CarName(2));
  Click("ItemSelectionPanel/nextItemBtn");
  EXPECT_EQ(Ism().counter, 0);
  EXPECT_EQ(ShownName(), CarName(0));
}

TEST_F(GarageBrowserTest, BuyingCarTwoForFifteenHundredWithTwoThousand) {
  SetInt(GC::CoinsKey, 2000);
  OpenGarage();
  // The price is replaced before browsing, so that the car is shown with it and charged by it.
  Ism().itemsList[2].itemPrice = {1500, 0, 0};
  BrowseTo(2);
  EXPECT_TRUE(Active("ItemSelectionPanel/purchaseBtn"));
  EXPECT_FALSE(Active("ItemSelectionPanel/selectBtn"));
  EXPECT_EQ(TextOf("purchaseBtn/priceTxt"), "1500");

  // Buying does more than pay: 2000 less 1500 leaves 500, the key under the car's name becomes 1,
  // the record is marked and the car becomes the stored selection, without a click on SELECT.
  Click("ItemSelectionPanel/purchaseBtn");
  EXPECT_EQ(Int(GC::CoinsKey), 500);
  EXPECT_EQ(Int(CarName(2)), 1);
  EXPECT_EQ(Int(GC::SelectedItemKey), 2);
  EXPECT_EQ(Record(2).isCarPurchased, 1);
  EXPECT_EQ(Record(1).isCarPurchased, 0);
  EXPECT_TRUE(Active("ItemSelectionPanel/selectBtn"));
  EXPECT_FALSE(Active("ItemSelectionPanel/purchaseBtn"));
  EXPECT_TRUE(Log::Contains("Item purchased"));
  // The balance text follows the key on its own a little later, so it is read only after two
  // frames.
  Frames(2);
  EXPECT_EQ(TextOf("ItemSelectionPanel/coinsTxt"), "500");
}

TEST_F(GarageBrowserTest, ThePricesOfTheDataAreTheOnesCharged) {
  SetInt(GC::CoinsKey, 100000);
  OpenGarage();
  int balance = 100000;
  // Starts at 1 because car 0 is owned from the beginning and shows no purchase button. The
  // expected balance is carried from car to car, so a wrong charge shows at the car that caused
  // it.
  for (int i = 1; i < static_cast<int>(Cars().playerCars.size()); ++i) {
    BrowseTo(i);
    EXPECT_EQ(TextOf("purchaseBtn/priceTxt"), ToString(Cars().playerCars[static_cast<size_t>(i)].price.cash));
    Click("ItemSelectionPanel/purchaseBtn");
    balance -= Cars().playerCars[static_cast<size_t>(i)].price.cash;
    EXPECT_EQ(Int(GC::CoinsKey), balance) << CarName(i);
  }
}

TEST_F(GarageBrowserTest, CarZeroIsOwnedWithoutAKeyAndSelectingItKeepsTheStoredCar) {
  SetInt(GC::SelectedItemKey, 2);
  SetInt(CarName(2), 1);
  OpenGarage();
  ASSERT_EQ(Ism().counter, 2);
  // BrowseTo only clicks next, so it reaches car 0 from car 2 by way of 3, 4 and the wrap.
  BrowseTo(0);
  EXPECT_TRUE(Active("ItemSelectionPanel/selectBtn"));
  Click("ItemSelectionPanel/selectBtn");
  EXPECT_EQ(Int(GC::SelectedItemKey), 2) << "car 0 has no stored key, so its selection is not stored";
  EXPECT_FALSE(PlayerPrefs::HasKey(CarName(0)));
  EXPECT_FALSE(Log::Contains("Item Selected"));
  // Two memories part ways here: the garage list's index, which the coming battle uses, moves to
  // 0, while the key that decides where the garage opens still says 2.
  EXPECT_EQ(Garage().selectedCarIndex, 0);
  EXPECT_EQ(SelectedName(), CarName(0));
  EXPECT_TRUE(Active("LoadingScreenObj"));

  // The battle drives car 0; the garage opens on car 2 the next time.
  Seconds(4.2);
  ASSERT_EQ(SceneName(), "GamePlay");
  Frames(2);
  EXPECT_EQ(BattleCarBody(), Cars().playerCars[0].body);
  LoadScene("MainMenu");
  Frames(1);
  MainMenuController::instance->ShowItemSelectionPanel(true);
  Frames(1);
  EXPECT_EQ(Ism().counter, 2);
  EXPECT_EQ(ShownName(), CarName(2));
}

TEST_F(GarageBrowserTest, SelectingAnOwnedCarStoresItAndStartsTheBattleWithIt) {
  // Ownership is kept both under the car's name in the store and in the car's record, and the test
  // sets the two together.
  SetInt(CarName(3), 1);
  Garage().carsDatas[3]->CarPurchased();
  OpenGarage();
  BrowseTo(3);
  Click("ItemSelectionPanel/selectBtn");
  EXPECT_EQ(Int(GC::SelectedItemKey), 3);
  EXPECT_TRUE(Log::Contains("Item Selected"));
  EXPECT_EQ(Garage().selectedCarIndex, 3);
  // The two waits enclose the 4-second delay: at 3.9 seconds the menu must still be there, and at
  // 4.2 the battle must have loaded.
  Seconds(3.9);
  EXPECT_EQ(SceneName(), "MainMenu") << "the battle loads 4 seconds after the loading screen";
  Seconds(0.3);
  ASSERT_EQ(SceneName(), "GamePlay");
  Frames(2);
  EXPECT_EQ(BattleCarBody(), Cars().playerCars[3].body);
}

// Leaving the garage without SELECT: the car only looked at does not stay selected, and the battle
// started afterwards from the level selection's PLAY or an arena-unlock button is fought in the car
// selected before.
struct LeaveCase {
  const char* name;
  const char* launcher;  // the button that starts the battle without the garage
};
// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// its messages instead of the raw bytes of the struct.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
class GarageLeaveTest : public GarageBrowserTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(GarageLeaveTest, BrowsingToACarNotOwnedAndLeavingKeepsTheCarSelectedBefore) {
  SetInt(GC::CoinsKey, 0);
  OpenGarage();
  EXPECT_EQ(SelectedName(), CarName(0));
  // Browsing moves the garage list's selection along with the car on show, here to car 3. That is
  // why leaving has to put the earlier selection back, and why the checks after the back button
  // matter.
  BrowseTo(3);  // 5000 coins, not owned
  EXPECT_TRUE(Active("ItemSelectionPanel/purchaseBtn"));
  EXPECT_EQ(SelectedName(), CarName(3)) << "the car on show is the one the part panels work on";
  Click("ItemSelectionPanel/backBtn");
  EXPECT_FALSE(Active("ItemSelectionPanel"));
  EXPECT_EQ(SelectedName(), CarName(0));
  EXPECT_EQ(Garage().selectedCarIndex, 0);
  EXPECT_EQ(Int(GC::SelectedItemKey), 0);

  Click("MainMenuPanel/LevelsBtn");
  Frames(1);
  // The launcher is a C string, so it is turned into a std::string to compare the text and not the
  // pointers. The arena buttons sit on a further panel that has to be opened first; PLAY is
  // already on the level selection.
  if (std::string(GetParam().launcher) != "LevelSelectionPanel/PlayBtn") {
    Click("LevelSelectionPanel/ArenaUnlockBtn");
    Frames(1);
  }
  Click(GetParam().launcher);
  Seconds(4.2);
  ASSERT_EQ(SceneName(), "GamePlay");
  Frames(2);
  EXPECT_EQ(BattleCarBody(), Cars().playerCars[0].body);
}

// The last argument builds each test's name suffix from the case's name, which must be unique in
// the suite and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Launchers, GarageLeaveTest,
                         ::testing::Values(LeaveCase{"LevelsPlay", "LevelSelectionPanel/PlayBtn"},
                                           LeaveCase{"ArenaUnlock", "ArenaUnlockPanel/ArenaBtn_0"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(GarageBrowserTest, LeavingAfterBrowsingOwnedCarsKeepsTheOneSelectedBefore) {
  SetInt(CarName(2), 1);
  SetInt(CarName(3), 1);
  OpenGarage();
  BrowseTo(2);
  Click("ItemSelectionPanel/selectBtn");  // the battle's car from now on
  Seconds(4.2);
  ASSERT_EQ(SceneName(), "GamePlay");
  // Going to the battle also takes the garage away, but this must not be treated like leaving by
  // the back button, which would undo the selection just made.
  EXPECT_EQ(Garage().selectedCarIndex, 2) << "the menu's unloading keeps the car selected";
  LoadScene("MainMenu");
  Frames(1);
  MainMenuController::instance->ShowItemSelectionPanel(true);
  Frames(1);
  BrowseTo(3);
  // The index follows the browsing to car 3 and returns to 2 on leaving. Owning car 3 makes no
  // difference: only SELECT or a purchase makes a choice last.
  EXPECT_EQ(Garage().selectedCarIndex, 3);
  Click("ItemSelectionPanel/backBtn");
  EXPECT_EQ(Garage().selectedCarIndex, 2) << "looking at another owned car selects nothing either";
}

// A selection of a car not owned that is already stored (from browsing in an older version of the
// game): the battle falls back to the last car selected in the garage when it is owned, else to car 0.
struct FallbackCase {
  const char* name;
  int stored;  // the garage asset's selected car
  bool storedOwned;
  int lastSelected;  // SelectedItemKey
  bool lastOwned;
  int expected;
};
void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.name; }
class BattleCarFallbackTest : public GarageBrowserTest, public ::testing::WithParamInterface<FallbackCase> {};

// The battle scene is loaded without opening the garage, so the choice of car rests on the stored
// state alone and the garage has no chance to correct it first.
TEST_P(BattleCarFallbackTest, ABattleIsNeverFoughtInACarNotOwned) {
  const FallbackCase c = GetParam();
  SetInt(GC::SelectedModeKey, 3);
  SetInt(GC::SelectedItemKey, c.lastSelected);
  // A car not owned gets no key at all, which is how the store looks before any purchase was
  // tried.
  if (c.storedOwned) SetInt(CarName(c.stored), 1);
  if (c.lastOwned) SetInt(CarName(c.lastSelected), 1);
  // Puts the selection straight into the garage list, which the screen would undo when left
  // without SELECT.
  Garage().SelectCarFromGarage(c.stored);
  LoadScene("GamePlay");
  Frames(2);
  EXPECT_EQ(BattleCarBody(), Cars().playerCars[static_cast<size_t>(c.expected)].body);
  EXPECT_EQ(Garage().selectedCarIndex, c.expected) << "the stored selection is mended too";
  EXPECT_EQ(SelectedName(), CarName(c.expected)) << "and the fitted parts come from that car";
}

// In the first case car 3 is not owned but car 1 is, so 1 is driven. In the second neither 3 nor 2
// is owned, so car 0 steps in. In the last case car 2 is owned and is kept, although car 1 was
// selected last and is owned too.
INSTANTIATE_TEST_SUITE_P(Cases, BattleCarFallbackTest,
                         ::testing::Values(FallbackCase{"LastSelectedOwned", 3, false, 1, true, 1},
                                           FallbackCase{"LastSelectedNotOwned", 3, false, 2, false, 0},
                                           FallbackCase{"NothingSelectedYet", 4, false, 0, false, 0},
                                           FallbackCase{"StoredCarOwned", 2, true, 1, true, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

// The text names the case; the three balances are set against the three parts of the price.
struct ShortCase {
  const char* what;
  int coins, gold, gems;
  PriceAttributes price;
};

class GarageShortTest : public GarageBrowserTest, public ::testing::WithParamInterface<ShortCase> {};

// The price is paid whole or not at all. In the gold case 5000 coins would cover the 1500 asked,
// yet none may be taken because one gold is missing.
TEST_P(GarageShortTest, AFailedPurchaseStoresZeroOpensTheSorryPanelAndChangesNoBalance) {
  const ShortCase& c = GetParam();
  SetInt(GC::CoinsKey, c.coins);
  SetInt(GC::GoldKey, c.gold);
  SetInt(GC::GemsKey, c.gems);
  OpenGarage();
  Ism().itemsList[1].itemPrice = c.price;
  BrowseTo(1);
  Click("ItemSelectionPanel/purchaseBtn");
  EXPECT_TRUE(Active("SorryPanel"));
  // After a failed try the key exists with the value 0, so ownership has to be read from the value
  // and not from the key being there.
  EXPECT_TRUE(PlayerPrefs::HasKey(CarName(1)));
  EXPECT_EQ(Int(CarName(1)), 0);
  EXPECT_EQ(Int(GC::CoinsKey), c.coins);
  EXPECT_EQ(Int(GC::GoldKey), c.gold);
  EXPECT_EQ(Int(GC::GemsKey), c.gems);
  EXPECT_EQ(Record(1).isCarPurchased, 0);
  EXPECT_FALSE(Log::Contains("Item purchased"));

  Click("closeSorryPanelBtn");
  EXPECT_FALSE(Active("SorryPanel"));
  EXPECT_TRUE(Active("ItemSelectionPanel/purchaseBtn")) << "the car stays not owned";
  EXPECT_FALSE(Active("ItemSelectionPanel/selectBtn"));
}

// Each case falls short in the balance it is named after: 1499 of 1500 coins, 0 of 1 gold, 4 of 5
// gems. In the gems case the 10 gold match the price exactly.
INSTANTIATE_TEST_SUITE_P(Cases, GarageShortTest,
                         ::testing::Values(ShortCase{"coins", 1499, 0, 0, {1500, 0, 0}},
                                           ShortCase{"gold", 5000, 0, 0, {1500, 1, 0}},
                                           ShortCase{"gems", 5000, 10, 4, {1500, 10, 5}}),
                         [](const auto& c) { return std::string(c.param.what); });

TEST_F(GarageBrowserTest, AllThreeBalancesPayTheirParts) {
  SetInt(GC::CoinsKey, 2000);
  SetInt(GC::GoldKey, 7);
  SetInt(GC::GemsKey, 3);
  OpenGarage();
  // Leaves 2000 - 1500 = 500 coins, 7 - 5 = 2 gold and 3 - 3 = 0 gems. The gems also show that a
  // balance equal to the price is enough.
  Ism().itemsList[1].itemPrice = {1500, 5, 3};
  BrowseTo(1);
  Click("ItemSelectionPanel/purchaseBtn");
  EXPECT_EQ(Int(GC::CoinsKey), 500);
  EXPECT_EQ(Int(GC::GoldKey), 2);
  EXPECT_EQ(Int(GC::GemsKey), 0);
  EXPECT_EQ(Int(CarName(1)), 1);
}

TEST_F(GarageBrowserTest, TheGarageOpensOnTheStoredCar) {
  // Car 4 has no ownership key here: the stored number alone decides which car is shown first.
  SetInt(GC::SelectedItemKey, 4);
  OpenGarage();
  EXPECT_EQ(Ism().selectedItemNum, 4);
  EXPECT_EQ(Ism().counter, 4);
  EXPECT_EQ(ShownName(), CarName(4));
  EXPECT_EQ(SelectedName(), CarName(4));
  EXPECT_TRUE(Log::Contains("this is default set Item Index : 4"));
}

TEST_F(GarageBrowserTest, AStoredNumberOfNoCarShowsCarZeroWithOneError) {
  // One number lies past the end of the list and one before its start, so both bounds are tried.
  for (int bad : {99, -1}) {
    SetInt(GC::SelectedItemKey, bad);
    // Cleared in each round, so that the message found for -1 cannot be the one left by 99.
    Log::ClearHistory();
    OpenGarage();
    EXPECT_EQ(Ism().counter, 0) << bad;
    EXPECT_EQ(ShownName(), CarName(0));
    EXPECT_TRUE(Log::Contains("names no garage car")) << bad;
    Click("ItemSelectionPanel/backBtn");
  }
}

TEST_F(GarageBrowserTest, TheStatBarsAndPriceFollowTheCarsData) {
  OpenGarage();
  for (int i = 0; i < static_cast<int>(Cars().playerCars.size()); ++i) {
    BrowseTo(i);
    const auto& stats = Cars().playerCars[static_cast<size_t>(i)].stats;
    ASSERT_EQ(Ism().itemsList[static_cast<size_t>(i)].itemsstats.size(), stats.size());
    for (size_t k = 0; k < stats.size(); ++k) {
      const ItemStats& st = Ism().itemsList[static_cast<size_t>(i)].itemsstats[k];
      // Both are dereferenced below, so a missing one has to end the test here.
      ASSERT_TRUE(st.statHeadingTxt && st.statFillerImage);
      EXPECT_EQ(st.statHeadingTxt->text, stats[k].name);
      // The data gives stats out of 100 while a filler image takes a fraction, so a value of 50
      // would fill half the bar.
      EXPECT_FLOAT_EQ(st.statFillerImage->fillAmount(), stats[k].value / 100);
      EXPECT_TRUE(st.statFillerImage->gameObject().activeInHierarchy());
    }
  }
  // The headings are the stats the garage has icons for: speed, damage and health.
  EXPECT_EQ(TextOf("Stat_0/statHeadingTxt"), "SPEED");
  EXPECT_EQ(TextOf("Stat_1/statHeadingTxt"), "DAMAGE");
  EXPECT_EQ(TextOf("Stat_2/statHeadingTxt"), "HEALTH");
}

TEST_F(GarageBrowserTest, TheBalanceIsShownEveryPhysicsStep) {
  SetInt(GC::CoinsKey, 1234);
  OpenGarage();
  Frames(2);
  EXPECT_EQ(TextOf("ItemSelectionPanel/coinsTxt"), "1234");
  // Changed while the garage is open and without a click, so the new text can only come from the
  // regular refresh.
  SetInt(GC::CoinsKey, 77);
  Frames(2);
  EXPECT_EQ(TextOf("ItemSelectionPanel/coinsTxt"), "77");
}

TEST_F(GarageBrowserTest, TheTurntableTurnsFiftyDegreesASecond) {
  OpenGarage();
  GameObject* table = Find("ItemSelectionPanel/Turntable");
  ASSERT_NE(table, nullptr);
  const float before = table->transform().localRotation();
  GameSeconds(1.0);
  // Keeps the difference positive when the angle wraps during the second: from 340 to 30 degrees
  // it gives 30 - 340 + 360 = 50.
  const float turned = std::fmod(table->transform().localRotation() - before + 360.0f, 360.0f);
  // The tolerance equals about 0.02 seconds of turning at this speed, leaving room for one step
  // more or less.
  EXPECT_NEAR(turned, 50.0f, 1.01f);
}

TEST_F(GarageBrowserTest, TheButtonsRunTheirHandlersOnceWhateverHowOftenTheGarageOpens) {
  SetInt(GC::CoinsKey, 10000);
  OpenGarage();
  // Together with OpenGarage this makes four openings. If each one added its handlers again, a
  // single click on next would move on four cars instead of one.
  for (int i = 0; i < 3; ++i) {
    Click("ItemSelectionPanel/backBtn");
    MainMenuController::instance->ShowItemSelectionPanel(true);
    Frames(1);
  }
  Click("ItemSelectionPanel/nextItemBtn");
  EXPECT_EQ(Ism().counter, 1);
  Click("ItemSelectionPanel/purchaseBtn");
  EXPECT_EQ(Int(GC::CoinsKey), 10000 - Cars().playerCars[1].price.cash);
}

TEST_F(GarageBrowserTest, ASecondGarageRemovesItselfAndTheFirstStaysInCharge) {
  OpenGarage();
  ItemSelectionManager* first = &Ism();
  GameObject& extra = SceneManager::GetActiveScene().CreateObject("SecondGarage");
  extra.AddComponent<ItemSelectionManager>();
  // The added component needs a frame to run and for its object to be gone.
  Frames(1);
  EXPECT_EQ(ItemSelectionManager::instance.get(), first);
  EXPECT_EQ(Find("SecondGarage"), nullptr);
  // Shows that the button is still bound to the first manager, not merely that the instance
  // pointer survived.
  Click("ItemSelectionPanel/nextItemBtn");
  EXPECT_EQ(first->counter, 1);
}

TEST_F(GarageBrowserTest, AStoredPurchaseMissingFromTheRecordsIsRestored) {
  // The records were lost (started afresh) while the store still holds the purchase of car 2.
  SetInt(GC::CarsDataEnteredKey, 1);
  // With the entered key at 1 the first-run filling is skipped, so the record can learn of the
  // purchase only from this key.
  SetInt(CarName(2), 1);
  OpenGarage();
  EXPECT_EQ(Record(2).isCarPurchased, 1);
  EXPECT_TRUE(Log::Contains("marked owned from its stored purchase"));
  EXPECT_EQ(Record(1).isCarPurchased, 0);
}

}  // namespace
}  // namespace rb::game::test
