// The upgrade-part panels through the real menu scene: the fit button for an owned variant, buying a
// variant (which fits it and closes the panel), too few coins, a car not owned, closing without
// fitting, the previews on the car and the handlers bound once.
#include <gtest/gtest.h>

#include "garage_fixture.h"

namespace rb::game::test {
namespace {

// Opens a part panel for the car on show, picks a variant and then buys it, fits it or leaves,
// checking the result in the coins key, the car's CarsData record and the visible child of the
// car's holder. Picking changes only the panel's index and the preview; the record changes on
// buying or fitting. A panel works on the garage's selected car, so a test browses first and opens
// the panel afterwards. Records and button prices are altered once the garage is open, before the
// click that relies on them.
class GaragePanelTest : public GarageTest {
 protected:
  // Needs the garage in front with no other panel over it, or the click is blocked. A failed
  // assertion leaves only this helper, not the test that called it.
  void OpenEngines() {
    Click("ItemSelectionPanel/_engineBtn");
    ASSERT_TRUE(Active("EnginePanel"));
    Frames(1);
  }
};

TEST_F(GaragePanelTest, AnOwnedCarsPanelShowsTheFitButtonForVariantZero) {
  OpenGarage();
  OpenEngines();
  EXPECT_TRUE(Active("EnginePanel/SelectBtn"));
  EXPECT_FALSE(Active("EnginePanel/PurchaseBtn"));
  EXPECT_FALSE(Active("EnginePanel/CarLockedTxt"));
  // The index is the variant picked in the panel, which starts at 0 and need not be the fitted one
  // later on.
  EXPECT_EQ(Panel("EnginePanel").currentSelectedIndex, 0);
  // Variant 0 carries the fitted badge, the others their prices.
  EXPECT_TRUE(Active("EngineBtn_0/FittedMark"));
  EXPECT_FALSE(Active("EngineBtn_0/PriceTag"));
  for (int k = 1; k < 4; ++k) {
    const std::string b = Concat("EngineBtn_", k);
    EXPECT_TRUE(Active(b + "/PriceTag")) << b;
    EXPECT_EQ(TextOf(b + "/priceTxt"),
              ToString(Cars().part(ItemType::Engine).variants[static_cast<size_t>(k)].price));
  }
}

TEST_F(GaragePanelTest, BuyingVariantTwoForThreeHundredWithAThousand) {
  SetInt(GC::CoinsKey, 1000);
  OpenGarage();
  OpenEngines();
  AssetsSelectionPanel& p = Panel("EnginePanel");
  // The price is set on the panel's own button before it is picked, so both the price text and the
  // charge use 300 instead of the catalog's price.
  p.AssetsButtons[2].assetPrice = 300;
  Click("EngineBtn_2");
  EXPECT_EQ(p.currentSelectedIndex, 2);
  EXPECT_TRUE(Active("EnginePanel/PurchaseBtn"));
  EXPECT_FALSE(Active("EnginePanel/SelectBtn"));
  Frames(2);
  EXPECT_EQ(TextOf("EnginePanel/PurchaseBtn/priceTxt"), "300");
  EXPECT_EQ(VisibleVariant(CarName(0), "engineParent"), 2) << "picking previews the variant";

  Click("EnginePanel/PurchaseBtn");
  EXPECT_EQ(Int(GC::CoinsKey), 700);
  // The list holds what is owned, and _selectedEngine what is fitted. Buying variant 2 sets its
  // flag and keeps that of variant 0, so the old engine can be fitted again for nothing.
  EXPECT_EQ(Record(0).Engines, (std::vector<int>{1, 0, 1, 0}));
  EXPECT_EQ(Record(0)._selectedEngine, 2);
  EXPECT_FALSE(Active("EnginePanel"));
  EXPECT_TRUE(Log::Contains("Item Purchased"));
  EXPECT_TRUE(Log::Contains("New Cash Value : 700"));
  // The fitted order is back, front, engine, wheels, so the engine's 2 stands in the third place.
  EXPECT_EQ(Garage().GetSelectedItemsIndex(), (std::array<int, 4>{0, 0, 2, 0}));
  EXPECT_EQ(VisibleVariant(CarName(0), "engineParent"), 2);

  // Reopened, the bought variant shows the fit button and the fitted badge.
  OpenEngines();
  EXPECT_TRUE(Active("EnginePanel/SelectBtn"));
  EXPECT_TRUE(Active("EngineBtn_2/FittedMark"));
  EXPECT_TRUE(Active("EngineBtn_0/OwnedMark"));
}

// With 200 coins against a price of 300 the purchase stops before anything is written: neither the
// owned flags nor the fitted engine may move.
TEST_F(GaragePanelTest, TooFewCoinsOpenTheSorryPanelAndChangeNothing) {
  SetInt(GC::CoinsKey, 200);
  OpenGarage();
  OpenEngines();
  Panel("EnginePanel").AssetsButtons[2].assetPrice = 300;
  Click("EngineBtn_2");
  Click("EnginePanel/PurchaseBtn");
  EXPECT_TRUE(Active("SorryPanel"));
  EXPECT_EQ(Int(GC::CoinsKey), 200);
  EXPECT_EQ(Record(0).Engines, (std::vector<int>{1, 0, 0, 0}));
  EXPECT_EQ(Record(0)._selectedEngine, 0);
  EXPECT_TRUE(Active("EnginePanel")) << "the panel stays open behind the sorry panel";
  Click("closeSorryPanelBtn");
  EXPECT_FALSE(Active("SorryPanel"));
  EXPECT_TRUE(Active("EnginePanel/PurchaseBtn"));
}

TEST_F(GaragePanelTest, ACarNotOwnedShowsNeitherButton) {
  // More than enough coins, so a hidden purchase button can only be due to the car not being
  // owned.
  SetInt(GC::CoinsKey, 100000);
  OpenGarage();
  Click("ItemSelectionPanel/nextItemBtn");
  struct Kind {
    const char* open;
    const char* panel;
  };
  for (const Kind& k : {Kind{"_engineBtn", "EnginePanel"}, Kind{"_frontBumperBtn", "FrontBumperPanel"},
                        Kind{"_backBumperBtn", "BackBumperPanel"}, Kind{"_wheelBtn", "WheelsPanel"}}) {
    Click(std::string("ItemSelectionPanel/") + k.open);
    const std::string p = k.panel;
    ASSERT_TRUE(Active(p)) << p;
    EXPECT_FALSE(Active(p + "/SelectBtn")) << p;
    EXPECT_FALSE(Active(p + "/PurchaseBtn")) << p;
    EXPECT_TRUE(Active(p + "/CarLockedTxt")) << p;
    // The wheels panel, last in the list, is left open for the pick that follows the loop.
    if (p != "WheelsPanel") Click(p + "/closeBtn");
  }
  // Picking a variant still shows no button, only the preview.
  Click("WheelsBtn_3");
  EXPECT_FALSE(Active("WheelsPanel/PurchaseBtn"));
  EXPECT_EQ(VisibleVariant(CarName(1), "wheelParent"), 3);
  EXPECT_EQ(Int(GC::CoinsKey), 100000);
}

TEST_F(GaragePanelTest, TheOpenPanelKeepsTheRestOfTheGarageFromBeingPressed) {
  OpenGarage();
  OpenEngines();
  // TryClick reports whether the press got through, which suits a press that is expected to be
  // refused.
  EXPECT_FALSE(TryClick("ItemSelectionPanel/nextItemBtn").ok);
  EXPECT_FALSE(TryClick("ItemSelectionPanel/selectBtn").ok);
  EXPECT_EQ(Ism().counter, 0);
}

TEST_F(GaragePanelTest, EscapeClosesTheSorryPanelThenThePartPanelThenTheGarage) {
  OpenGarage();
  OpenEngines();
  Click("EngineBtn_3");
  // The test gives the player no coins, so this purchase is meant to fail and put the sorry panel
  // on top of the part panel.
  Click("EnginePanel/PurchaseBtn");
  ASSERT_TRUE(Active("SorryPanel"));
  // Each press gets a frame of its own, so that the test can see one press close just one layer.
  const auto escape = [this] {
    Input::InjectKey(Key::Escape);
    Frames(1);
  };
  escape();
  EXPECT_FALSE(Active("SorryPanel"));
  EXPECT_TRUE(Active("EnginePanel"));
  escape();
  EXPECT_FALSE(Active("EnginePanel"));
  EXPECT_TRUE(Active("ItemSelectionPanel"));
  EXPECT_EQ(Record(0)._selectedEngine, 0) << "leaving by the key fits nothing";
  escape();
  EXPECT_FALSE(Active("ItemSelectionPanel"));
}

TEST_F(GaragePanelTest, ClosingWithoutFittingKeepsTheFittedVariantAndTheNextResetRestoresIt) {
  OpenGarage();
  // Variant 1 is bought and fitted directly in the record, which does not touch the car's visual;
  // InitItem then applies the record to it. Fitting something other than 0 tells a real restore
  // from a fall back to the default.
  Record(0).PurchaseIndividualItem(ItemType::Engine, 1, 1);
  Record(0).SelectIndividualItem(ItemType::Engine, 1);
  Ism().InitItem();
  ASSERT_EQ(VisibleVariant(CarName(0), "engineParent"), 1);
  OpenEngines();
  Click("EngineBtn_3");
  EXPECT_EQ(VisibleVariant(CarName(0), "engineParent"), 3);
  Click("EnginePanel/closeBtn");
  EXPECT_FALSE(Active("EnginePanel"));
  EXPECT_EQ(Record(0)._selectedEngine, 1);
  // Closing leaves record and visual apart on purpose: variant 1 is fitted while 3 is seen.
  EXPECT_EQ(VisibleVariant(CarName(0), "engineParent"), 3) << "the preview stays until the car is reset";

  // Browsing away and back resets the car: the fitted engine shows again.
  Click("ItemSelectionPanel/nextItemBtn");
  Click("ItemSelectionPanel/prevItemBtn");
  EXPECT_EQ(VisibleVariant(CarName(0), "engineParent"), 1);

  // The reopened panel shows the state of the variant picked last.
  OpenEngines();
  // The panel remembers its own pick, 3, not the fitted variant 1. As variant 3 was never bought,
  // the purchase button is the one shown.
  EXPECT_EQ(Panel("EnginePanel").currentSelectedIndex, 3);
  EXPECT_TRUE(Active("EnginePanel/PurchaseBtn"));
  EXPECT_TRUE(Active("EngineBtn_3/PickedMark"));
}

TEST_F(GaragePanelTest, PreviewsOfEveryKindAreRestoredBySelectingTheCar) {
  OpenGarage();
  struct Kind {
    const char* open;
    const char* button;
    const char* holder;
  };
  for (const Kind& k : {Kind{"_engineBtn", "EngineBtn_3", "engineParent"},
                        Kind{"_frontBumperBtn", "FrontBumperBtn_2", "frontBumperParent"},
                        Kind{"_backBumperBtn", "BackBumperBtn_1", "backBumperParent"},
                        Kind{"_wheelBtn", "WheelsBtn_3", "wheelParent"}}) {
    Click(std::string("ItemSelectionPanel/") + k.open);
    Click(k.button);
    EXPECT_NE(VisibleVariant(CarName(0), k.holder), 0) << k.button;
    // The panel's name is taken from the button's grandparent in the scene, so the case needs no
    // field for it. The panel must be closed before the next one can be opened.
    Click(std::string(GameObject::Find(k.button)->transform().parent()->parent()->gameObject().name) +
          "/closeBtn");
  }
  // Nothing was bought, so all four fitted variants are still 0 and selecting the car must bring
  // each preview back to that.
  Click("ItemSelectionPanel/selectBtn");
  for (const char* h : {"engineParent", "frontBumperParent", "backBumperParent", "wheelParent"})
    EXPECT_EQ(VisibleVariant(CarName(0), h), 0) << h;
}

TEST_F(GaragePanelTest, EachPanelBuysAndFitsItsOwnKind) {
  SetInt(GC::CoinsKey, 100000);
  OpenGarage();
  struct Kind {
    const char* open;
    const char* panel;
    const char* button;
    ItemType type;
    int position;  // in the fitted order back, front, engine, wheels
  };
  // Follows the balance over the four purchases, so a charge by the wrong panel shows in the round
  // where it happens.
  int coins = 100000;
  for (const Kind& k :
       {Kind{"_backBumperBtn", "BackBumperPanel", "BackBumperBtn_1", ItemType::Back_Bumper, 0},
        Kind{"_frontBumperBtn", "FrontBumperPanel", "FrontBumperBtn_2", ItemType::Front_Bumper, 1},
        Kind{"_engineBtn", "EnginePanel", "EngineBtn_3", ItemType::Engine, 2},
        Kind{"_wheelBtn", "WheelsPanel", "WheelsBtn_1", ItemType::Wheels, 3}}) {
    Click(std::string("ItemSelectionPanel/") + k.open);
    Click(k.button);
    Click(std::string(k.panel) + "/PurchaseBtn");
    // Reads the variant from the last character of the button's name: "EngineBtn_3" gives '3' -
    // '0' = 3. This works for single digits only.
    const int level = k.button[std::string_view(k.button).size() - 1] - '0';
    coins -= Cars().part(k.type).variants[static_cast<size_t>(level)].price;
    EXPECT_EQ(Int(GC::CoinsKey), coins) << k.panel;
    EXPECT_EQ(Record(0).GetIndividualItemVal(k.type, level), 1) << k.panel;
    // The position ties each kind to its place in the fitted order, so a panel writing to another
    // kind's slot is noticed.
    EXPECT_EQ(Record(0).GetSelectedItemsIndexes()[static_cast<size_t>(k.position)], level) << k.panel;
    EXPECT_FALSE(Active(k.panel));
  }
  EXPECT_EQ(Garage().GetSelectedItemsIndex(), (std::array<int, 4>{1, 2, 3, 1}));
}

TEST_F(GaragePanelTest, FittingAnOwnedVariantCostsNothing) {
  SetInt(GC::CoinsKey, 50);
  OpenGarage();
  // Marks the variant as owned before the panel opens, so that picking it offers the fit button
  // and not the price.
  Record(0).PurchaseIndividualItem(ItemType::Wheels, 2, 1);
  Click("ItemSelectionPanel/_wheelBtn");
  Click("WheelsBtn_2");
  EXPECT_TRUE(Active("WheelsPanel/SelectBtn"));
  Click("WheelsPanel/SelectBtn");
  EXPECT_EQ(Record(0)._selectedWheel, 2);
  EXPECT_EQ(Int(GC::CoinsKey), 50);
  EXPECT_FALSE(Active("WheelsPanel"));
}

// Five openings come before the purchase. The balance must drop by one price, and the log is
// counted as well, since a repeated run of the handler might not show in the coins.
TEST_F(GaragePanelTest, ThePanelsButtonsRunOnceHoweverOftenItOpened) {
  SetInt(GC::CoinsKey, 5000);
  OpenGarage();
  for (int i = 0; i < 4; ++i) {
    OpenEngines();
    Click("EnginePanel/closeBtn");
  }
  OpenEngines();
  Click("EngineBtn_1");
  Click("EnginePanel/PurchaseBtn");
  EXPECT_EQ(Int(GC::CoinsKey), 5000 - Cars().part(ItemType::Engine).variants[1].price);
  int purchases = 0;
  // The comparison adds 1 for each matching entry and 0 for the others.
  for (const auto& l : Log::History()) purchases += l.text == "Item Purchased";
  EXPECT_EQ(purchases, 1);
}

TEST_F(GaragePanelTest, APanelWorksOnTheCarOnShow) {
  SetInt(GC::CoinsKey, 100000);
  SetInt(CarName(2), 1);
  OpenGarage();
  Record(2).CarPurchased();
  // Makes car 2 the garage's selected car, which the panel opened next will work on.
  BrowseTo(2);
  Click("ItemSelectionPanel/_frontBumperBtn");
  Click("FrontBumperBtn_3");
  Click("FrontBumperPanel/PurchaseBtn");
  EXPECT_EQ(Record(2)._selectedFront, 3);
  // Car 0 must stay as it was in both its fitted front bumper and its owned flags, although it was
  // the car shown when the garage opened.
  EXPECT_EQ(Record(0)._selectedFront, 0);
  EXPECT_EQ(Record(0).FrontBumpers[3], 0);
}

}  // namespace
}  // namespace rb::game::test
