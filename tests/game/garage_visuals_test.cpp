// The cars' visuals in the garage: every variant of every part kind under its holder with the battle's
// art, exactly one shown per kind, the fitted parts shown from the record found by the visual's name
// (the later of two records of one name), and the garage screen's data.
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/garage/GarageData.h"
#include "garage_fixture.h"

namespace rb::game::test {
namespace {

// Opens the garage through the shared fixture and checks that the car objects, their part holders
// and the saved records agree. The tests change a record or call a click handler directly, then
// ask VisibleVariant which child of a holder is shown; -1 stands for none. A record edited
// directly is followed by a step that makes the visual look at it again, such as InitItem or
// browsing away and back. The last two tests leave the garage closed and feed JSON text to
// GarageData::Parse.
class GarageVisualTest : public GarageTest {};

TEST_F(GarageVisualTest, EveryCarHoldsEveryVariantOfEveryKindWithTheBattlesArt) {
  OpenGarage();
  const CarsCatalog& cat = Cars();
  // One index i walks both lists below, so a difference in size has to stop the test here.
  ASSERT_EQ(Ism().itemsList.size(), cat.playerCars.size());
  struct Holder {
    const char* name;
    ItemType type;
  };
  for (size_t i = 0; i < cat.playerCars.size(); ++i) {
    GameObject* car = Ism().itemsList[i].itemObject.get();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name, cat.playerCars[i].name);
    EXPECT_EQ(Ism().itemsList[i].itemIndex, static_cast<int>(i));
    CarAssets* a = car->GetComponent<CarAssets>();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->wheelParent.size(), 1u);
    ASSERT_TRUE(a->carBody);
    EXPECT_EQ(a->carBody->GetComponent<Image>()->sprite->path, cat.playerCars[i].body);
    for (const Holder& h :
         {Holder{"engineParent", ItemType::Engine}, Holder{"frontBumperParent", ItemType::Front_Bumper},
          Holder{"backBumperParent", ItemType::Back_Bumper}, Holder{"wheelParent", ItemType::Wheels}}) {
      Transform* t = car->transform().Find(h.name);
      ASSERT_NE(t, nullptr) << h.name;
      const auto& variants = cat.part(h.type).variants;
      // Child k is compared with variant k, so the counts must match first. The order matters as
      // well: a fitted part is stored as this position.
      ASSERT_EQ(t->childCount(), static_cast<int>(variants.size())) << h.name;
      for (int k = 0; k < t->childCount(); ++k)
        EXPECT_EQ(t->GetChild(k)->gameObject().GetComponent<Image>()->sprite->path,
                  variants[static_cast<size_t>(k)].sprite);
    }
  }
}

TEST_F(GarageVisualTest, TheFittedPartsOfTheRecordAreShown) {
  OpenGarage();
  // The second number is the front bumper and the third the engine, hence variants 0 and 2 below.
  Record(0).SetSelectedItemsValue(1, 0, 2, 1);
  // The record was edited directly, so the item is initialised again to make the car take up the
  // new parts.
  Ism().InitItem();
  EXPECT_EQ(VisibleVariant(CarName(0), "backBumperParent"), 1);
  EXPECT_EQ(VisibleVariant(CarName(0), "frontBumperParent"), 0);
  EXPECT_EQ(VisibleVariant(CarName(0), "engineParent"), 2);
  EXPECT_EQ(VisibleVariant(CarName(0), "wheelParent"), 1);
}

TEST_F(GarageVisualTest, EveryWheelHolderShowsTheSameVariant) {
  OpenGarage();
  CarAssets& a = *Ism().currentCarAssets;
  // A car with a second wheel holder, as a scene with one holder per axle would have.
  GameObject& second = Instantiate(*a.wheelParent[0], &a.transform());
  // The copy takes part in wheel changes through this list, which OnWheelClick has to walk to the
  // end; being a child of the car is not enough.
  a.wheelParent.emplace_back(&second);
  a.OnWheelClick(2);
  for (const auto& h : a.wheelParent)
    for (int k = 0; k < h->transform().childCount(); ++k)
      EXPECT_EQ(h->transform().GetChild(k)->gameObject().activeSelf(), k == 2);
}

TEST_F(GarageVisualTest, APositionOutsideTheHolderHidesTheKind) {
  OpenGarage();
  // Position 9 matches no child, so the engine shown before must be hidden too, not kept as a
  // fallback.
  Ism().currentCarAssets->OnEngineClick(9);
  EXPECT_EQ(VisibleVariant(CarName(0), "engineParent"), -1);
  Ism().currentCarAssets->OnBackBumperClick(-1);
  EXPECT_EQ(VisibleVariant(CarName(0), "backBumperParent"), -1);
}

TEST_F(GarageVisualTest, WithTwoRecordsOfOneNameTheLaterIsSelectedAndShown) {
  OpenGarage();
  CarsData twin(CarName(0), 1, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0});
  // Front bumper 3 and engine 2 set the twin apart from the first record, so the parts on show
  // tell which of the two was used.
  twin.SetSelectedItemsValue(0, 3, 2, 0);
  Garage().AddCar(twin);
  const int later = static_cast<int>(Garage().carsDatas.size()) - 1;
  // Going to the next car and back makes the first car's visual look up its record by name again,
  // now with two to choose from.
  Click("ItemSelectionPanel/nextItemBtn");
  Click("ItemSelectionPanel/prevItemBtn");
  EXPECT_EQ(Garage().selectedCarIndex, later);
  EXPECT_EQ(Garage().SelectedCar, Garage().carsDatas.back());
  EXPECT_EQ(VisibleVariant(CarName(0), "engineParent"), 2);
  EXPECT_EQ(VisibleVariant(CarName(0), "frontBumperParent"), 3);
}

TEST_F(GarageVisualTest, AVisualOfNoRecordSelectsNothingAndKeepsItsParts) {
  OpenGarage();
  CarAssets& a = *Ism().currentCarAssets;
  // Engine 3 is put on first because a fallback to the default engine 0 would then be noticed.
  a.OnEngineClick(3);
  // The record is looked up by the object's name, so renaming the object is enough to leave it
  // without one.
  a.gameObject().name = "NoSuchCar";
  const auto before = Garage().SelectedCar;
  a.Init();
  EXPECT_EQ(Garage().SelectedCar, before);
  EXPECT_EQ(VisibleVariant("NoSuchCar", "engineParent"), 3);
}

TEST_F(GarageVisualTest, OutsideTheGarageAResetDoesNothing) {
  OpenGarage();
  CarAssets& a = *Ism().currentCarAssets;
  // Only the record moves to engine 2; the visual still shows 0. A reset that went through would
  // show 2.
  Record(0).SelectIndividualItem(ItemType::Engine, 2);
  Destroy(Ism());
  // Destruction takes effect with the frame, after which the instance reference reads as null. The
  // car outlives the manager, so the reference a can still be used.
  Frames(1);
  ASSERT_FALSE(ItemSelectionManager::instance);
  a.ResetCar();
  EXPECT_EQ(VisibleVariant(CarName(0), "engineParent"), 0);
}

TEST_F(GarageVisualTest, ThePartPicturesShowTheCarOnShow) {
  OpenGarage();
  const auto silhouette = [](const std::string& button) {
    GameObject* g = GameObject::Find(button + "/Picture/Silhouette");
    return g ? g->GetComponent<Image>()->sprite->path : std::string("<none>");
  };
  EXPECT_EQ(silhouette("_engineBtn"), Cars().playerCars[0].body);
  BrowseTo(2);
  Frames(1);
  EXPECT_EQ(silhouette("_wheelBtn"), Cars().playerCars[2].body);
  // This click brings up the engine variants, whose buttons must show car 2 as well, not just the
  // buttons of the part kinds.
  Click("ItemSelectionPanel/_engineBtn");
  EXPECT_EQ(silhouette("EngineBtn_3"), Cars().playerCars[2].body);
}

TEST_F(GarageVisualTest, GarageDataNamesTheMissingStat) {
  // Parts and texts are complete, so the short stats list is the only thing left to refuse.
  const std::string text = R"({"turntableSpeed": 50,
    "stats": [{"name": "SPEED", "icon": "assets/sprites/ui/icon_speed.svg", "color": "#ffffff"}],
    "parts": {"engines": {"title": "E"}, "frontBumpers": {"title": "F"}, "backBumpers": {"title": "B"},
              "wheels": {"title": "W"}},
    "texts": {"title": "G", "buy": "B", "select": "S", "fit": "F", "owned": "O", "fitted": "F", "upgrades": "U",
              "carLocked": "C", "sorryTitle": "S", "sorryMessage": "M", "ok": "OK"}})";
  try {
    GarageData::Parse(content::DataFile::FromText(text, "garage.json"));
    FAIL() << "a stat of the cars without an icon must be refused";
  } catch (const content::ContentError& e) {
    // The error points at the list as a whole, since a missing entry has no index; the missing
    // name is in the expected text.
    EXPECT_EQ(e.field, "stats");
    EXPECT_NE(e.expected.find("DAMAGE"), std::string::npos) << e.expected;
  }
}

TEST_F(GarageVisualTest, GarageDataRefusesBadValues) {
  struct Case {
    const char* from;
    const char* to;
    const char* field;
  };
  const std::string good = R"({"turntableSpeed": 50,
    "stats": [{"name": "SPEED", "icon": "assets/sprites/ui/icon_speed.svg", "color": "#ffffff"},
              {"name": "DAMAGE", "icon": "assets/sprites/ui/icon_damage.svg", "color": "#ffffff"},
              {"name": "HEALTH", "icon": "assets/sprites/ui/icon_health.svg", "color": "#ffffff"}],
    "parts": {"engines": {"title": "E"}, "frontBumpers": {"title": "F"}, "backBumpers": {"title": "B"},
              "wheels": {"title": "W"}},
    "texts": {"title": "G", "buy": "B", "select": "S", "fit": "F", "owned": "O", "fitted": "F", "upgrades": "U",
              "carLocked": "C", "sorryTitle": "S", "sorryMessage": "M", "ok": "OK"}})";
  // The unchanged text has to parse, otherwise a refusal below could come from something other
  // than the replaced value.
  EXPECT_NO_THROW(GarageData::Parse(content::DataFile::FromText(good, "garage.json")));
  // Each case spoils one value and names the exact path reported. Indexes count from zero: DAMAGE
  // is the second stat, so its icon is stats[1].icon.
  for (const Case& c : {Case{"\"turntableSpeed\": 50", "\"turntableSpeed\": -5", "turntableSpeed"},
                        Case{"icon_damage.svg", "no_such_icon.svg", "stats[1].icon"},
                        Case{"{\"title\": \"W\"}", "{}", "parts.wheels.title"},
                        Case{"\"ok\": \"OK\"", "\"ok\": \"\"", "texts.ok"}}) {
    std::string bad = good;
    // Each from text must occur in the good JSON: find would otherwise return npos and replace
    // would throw out_of_range.
    bad.replace(bad.find(c.from), std::string_view(c.from).size(), c.to);
    try {
      GarageData::Parse(content::DataFile::FromText(bad, "garage.json"));
      // Unlike FAIL, this does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << c.field << " accepted";
    } catch (const content::ContentError& e) {
      EXPECT_EQ(e.field, c.field);
    }
  }
}

}  // namespace
}  // namespace rb::game::test
