// The garage across real process restarts: the rambash executable under automation buys cars and
// parts, fits and selects them, is killed with SIGKILL right after a purchase's answer or quits, and a
// fresh process finds every purchase, fitting and selection again, in its store file, in its garage
// and in the battle, whose car carries the upgrades.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "engine/prefs/PrefStore.h"
#include "support/AppProcess.h"
#include "support/TempDir.h"

namespace rb::test {
namespace {

using nlohmann::json;

// The player car and prices of assets/data/cars.json these runs rely on.
constexpr const char* kCar1 = "Bluestreak";  // 1500 coins; speed 3.4, damage 6, health 110
constexpr int kCar1Price = 1500;
constexpr int kEngine1 = 400, kFront2 = 750, kBack3 = 1100, kWheels1 = 200;

class GaragePersistence : public ::testing::Test {
 protected:
  void SetUp() override {
    if (AppProcess::BinaryPath().empty()) GTEST_SKIP() << "RAMBASH_BIN is not set";
  }
  std::unique_ptr<AppProcess> start() {
    auto app = std::make_unique<AppProcess>(
        std::vector<std::string>{"--headless", "--automation", "--data-dir", dir.path().string()},
        dir / ("stderr" + std::to_string(runs++) + ".txt"));
    EXPECT_TRUE(app->started());
    return app;
  }
  static json ask(AppProcess& app, const json& cmd) {
    auto j = app.Request(cmd.dump());
    EXPECT_TRUE(j.has_value()) << "no answer to " << cmd.dump();
    return j.value_or(json::object());
  }
  static void ok(AppProcess& app, const json& cmd) {
    json j = ask(app, cmd);
    ASSERT_EQ(j.value("ok", false), true) << cmd.dump() << " -> " << j.dump();
  }
  static void click(AppProcess& app, const std::string& name) { ok(app, {{"cmd", "click"}, {"name", name}}); }
  static bool active(AppProcess& app, const std::string& name) {
    json j = ask(app, {{"cmd", "find"}, {"name", name}});
    return j.value("found", false) && j.value("active", false);
  }
  static json fields(AppProcess& app, const std::string& name, const std::string& component) {
    json j = ask(app, {{"cmd", "inspect"}, {"name", name}, {"component", component}});
    EXPECT_EQ(j.value("ok", false), true) << j.dump();
    return j.value("fields", json::object());
  }
  // The menu scene with the garage open, as on the way back from a battle's garage button.
  static void openGarage(AppProcess& app, int coins = -1) {
    ok(app, {{"cmd", "set_pref"}, {"key", "FirstTimePlayed"}, {"int", 1}});
    ok(app, {{"cmd", "set_pref"}, {"key", "UserName"}, {"string", "Tester"}});
    if (coins >= 0) ok(app, {{"cmd", "set_pref"}, {"key", "Coins"}, {"int", coins}});
    ok(app, {{"cmd", "set_pref"}, {"key", "GarageClicked"}, {"int", 1}});
    ok(app, {{"cmd", "load"}, {"scene", "MainMenu"}});
    ok(app, {{"cmd", "step"}, {"frames", 2}});
    ASSERT_TRUE(active(app, "ItemSelectionPanel"));
  }
  static void buyPart(AppProcess& app, const std::string& open, const std::string& panel,
                      const std::string& variant) {
    click(app, "ItemSelectionPanel/" + open);
    click(app, variant);
    click(app, panel + "/PurchaseBtn");
  }
  void killNow(AppProcess& app) {
    ASSERT_TRUE(app.Signal(SIGKILL));
    EXPECT_EQ(app.Wait(), 128 + SIGKILL);
  }
  // The store file as the next run will find it.
  struct Stored {
    json prefs = json::object();
    json garage;
  };
  Stored readStore() {
    Stored out;
    PrefStore store = PrefStore::OpenFile(dir / "prefs.sqlite");
    EXPECT_TRUE(store.persistent());
    for (const PrefEntry& e : store.All()) std::visit([&](const auto& v) { out.prefs[e.key] = v; }, e.value);
    if (auto doc = store.GetDocument("GarageCarsList")) out.garage = json::parse(*doc, nullptr, false);
    return out;
  }
  static const json& record(const Stored& s, int i) { return s.garage["carsDatas"][static_cast<size_t>(i)]; }

  TempDir dir;
  int runs = 0;
};

TEST_F(GaragePersistence, ACarBoughtIsStillBoughtAfterSigkillRightAfterThePurchase) {
  {
    auto app = start();
    openGarage(*app, 2000);
    click(*app, "ItemSelectionPanel/nextItemBtn");
    click(*app, "ItemSelectionPanel/purchaseBtn");  // answered after the purchase is stored
    killNow(*app);
  }
  Stored s = readStore();
  EXPECT_EQ(s.prefs.value("Coins", -1), 2000 - kCar1Price);
  EXPECT_EQ(s.prefs.value(kCar1, -1), 1);
  EXPECT_EQ(s.prefs.value("SelectedItem_", -1), 1);
  ASSERT_TRUE(s.garage.is_object());
  EXPECT_EQ(record(s, 1)["vehicleName"], kCar1);
  EXPECT_EQ(record(s, 1)["isCarPurchased"], 1);

  auto app = start();
  openGarage(*app);
  EXPECT_EQ(fields(*app, "ItemSelectionPanel", "ItemSelectionManager")["counter"], 1);
  EXPECT_EQ(ask(*app, {{"cmd", "text"}, {"name", "ItemSelectionPanel/itemNameTxt"}})["text"], kCar1);
  EXPECT_TRUE(active(*app, "ItemSelectionPanel/selectBtn"));
  EXPECT_FALSE(active(*app, "ItemSelectionPanel/purchaseBtn"));
  // The part panels read ownership from the record: the fit button shows.
  click(*app, "ItemSelectionPanel/_engineBtn");
  EXPECT_TRUE(active(*app, "EnginePanel/SelectBtn"));
  EXPECT_EQ(ask(*app, {{"cmd", "prefs"}})["prefs"]["Coins"], 2000 - kCar1Price);
  ok(*app, {{"cmd", "quit"}});
  EXPECT_EQ(app->Wait(), 0);
}

TEST_F(GaragePersistence, PartsBoughtAndFittedSurviveSigkillAndTheBattleCarCarriesThem) {
  const int coins = 5000;
  {
    auto app = start();
    openGarage(*app, coins);
    click(*app, "ItemSelectionPanel/nextItemBtn");
    click(*app, "ItemSelectionPanel/purchaseBtn");
    buyPart(*app, "_engineBtn", "EnginePanel", "EngineBtn_1");
    buyPart(*app, "_frontBumperBtn", "FrontBumperPanel", "FrontBumperBtn_2");
    buyPart(*app, "_backBumperBtn", "BackBumperPanel", "BackBumperBtn_3");
    killNow(*app);
  }
  const int left = coins - kCar1Price - kEngine1 - kFront2 - kBack3;
  Stored s = readStore();
  EXPECT_EQ(s.prefs.value("Coins", -1), left);
  ASSERT_TRUE(s.garage.is_object());
  const json& r = record(s, 1);
  EXPECT_EQ(r["Engines"], json({1, 1, 0, 0}));
  EXPECT_EQ(r["FrontBumpers"], json({1, 0, 1, 0}));
  EXPECT_EQ(r["BackBumpers"], json({1, 0, 0, 1}));
  EXPECT_EQ(r["_selectedEngine"], 1);
  EXPECT_EQ(r["_selectedFront"], 2);
  EXPECT_EQ(r["_selectedBack"], 3);
  EXPECT_EQ(r["_selectedWheel"], 0);
  EXPECT_EQ(record(s, 0)["_selectedEngine"], 0) << "car 0 keeps its own parts";

  auto app = start();
  openGarage(*app);
  // The visual shows the fitted parts again.
  EXPECT_TRUE(active(*app, std::string(kCar1) + "/Engine_1"));
  EXPECT_FALSE(active(*app, std::string(kCar1) + "/Engine_0"));
  EXPECT_TRUE(active(*app, std::string(kCar1) + "/FrontBumper_2"));
  EXPECT_TRUE(active(*app, std::string(kCar1) + "/BackBumper_3"));
  click(*app, "ItemSelectionPanel/selectBtn");
  ok(*app, {{"cmd", "step"}, {"seconds", 4.5}});
  ASSERT_EQ(ask(*app, {{"cmd", "scene"}})["scene"], "GamePlay");
  ok(*app, {{"cmd", "step"}, {"frames", 3}});
  // Speed 3.4 at engine level 1, damage 6 at front bumper level 2, health 110 at back bumper level 3.
  EXPECT_NEAR(fields(*app, "Tester", "PlayerController")["speed"].get<double>(), 3.4 * 1.1, 1e-4);
  EXPECT_NEAR(fields(*app, "Tester/attacker", "Attacker")["damageAmount"].get<double>(), 6 * 1.2, 1e-4);
  EXPECT_NEAR(fields(*app, "Tester", "HealthManager")["maxHealth"].get<double>(), 110 + 30, 1e-4);
  EXPECT_TRUE(active(*app, "Tester/Engine_1"));
  ok(*app, {{"cmd", "quit"}});
  EXPECT_EQ(app->Wait(), 0);
}

TEST_F(GaragePersistence, AFittingAndTheSelectedCarSurviveQuittingAndStartingAgain) {
  {
    auto app = start();
    openGarage(*app, 2000);
    click(*app, "ItemSelectionPanel/nextItemBtn");
    click(*app, "ItemSelectionPanel/purchaseBtn");
    buyPart(*app, "_wheelBtn", "WheelsPanel", "WheelsBtn_1");
    // Fit the base wheels back: a fitting without a purchase.
    click(*app, "ItemSelectionPanel/_wheelBtn");
    click(*app, "WheelsBtn_0");
    click(*app, "WheelsPanel/SelectBtn");
    click(*app, "ItemSelectionPanel/selectBtn");
    ok(*app, {{"cmd", "step"}, {"seconds", 4.5}});
    EXPECT_EQ(ask(*app, {{"cmd", "scene"}})["scene"], "GamePlay");
    ok(*app, {{"cmd", "quit"}});
    EXPECT_EQ(app->Wait(), 0);
  }
  Stored s = readStore();
  EXPECT_EQ(s.prefs.value("Coins", -1), 2000 - kCar1Price - kWheels1);
  EXPECT_EQ(record(s, 1)["Wheels"], json({1, 1, 0, 0}));
  EXPECT_EQ(record(s, 1)["_selectedWheel"], 0);
  EXPECT_EQ(s.garage["selectedCarIndex"], 1);

  // Straight into a battle (the level selection's way, without the garage): the selected car drives.
  auto app = start();
  ok(*app, {{"cmd", "set_pref"}, {"key", "UserName"}, {"string", "Tester"}});
  ok(*app, {{"cmd", "load"}, {"scene", "GamePlay"}});
  ok(*app, {{"cmd", "step"}, {"frames", 3}});
  EXPECT_NEAR(fields(*app, "Tester", "PlayerController")["speed"].get<double>(), 3.4, 1e-4);
  EXPECT_NEAR(fields(*app, "Tester", "HealthManager")["maxHealth"].get<double>(), 110, 1e-4);
  // And the garage opens on it with its wheels.
  openGarage(*app);
  EXPECT_EQ(fields(*app, "ItemSelectionPanel", "ItemSelectionManager")["counter"], 1);
  EXPECT_TRUE(active(*app, std::string(kCar1) + "/Wheels_0"));
  click(*app, "ItemSelectionPanel/_wheelBtn");
  click(*app, "WheelsBtn_1");
  EXPECT_TRUE(active(*app, "WheelsPanel/SelectBtn")) << "the bought wheels are still owned";
  ok(*app, {{"cmd", "quit"}});
  EXPECT_EQ(app->Wait(), 0);
}

TEST_F(GaragePersistence, AFailedPurchaseLeavesNothingButItsZero) {
  {
    auto app = start();
    openGarage(*app, 100);
    click(*app, "ItemSelectionPanel/nextItemBtn");
    click(*app, "ItemSelectionPanel/purchaseBtn");
    EXPECT_TRUE(active(*app, "SorryPanel"));
    killNow(*app);
  }
  Stored s = readStore();
  EXPECT_EQ(s.prefs.value("Coins", -1), 100);
  EXPECT_EQ(s.prefs.value(kCar1, -1), 0);
  EXPECT_EQ(record(s, 1)["isCarPurchased"], 0);
}

}  // namespace
}  // namespace rb::test
