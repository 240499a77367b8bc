// cars.json: the shipped file passes its check and describes cars that differ; each kind of broken
// file stops the game with a message naming the field and what was expected.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/platform/AssetPath.h"
#include "game/content/CarsCatalog.h"

namespace rb::game {
namespace {

using nlohmann::json;

// Tests the car catalogue from two sides: the catalogue the game loads for itself, and copies of
// the shipped JSON that are each damaged in one place. shipped() reads the file again on every
// call, so one case's edit cannot leak into the next. problemOf() turns a parse into a string: the
// error text, or an empty string when the document is accepted. Damaged copies stay in memory and
// are parsed under the name cars.json, which is why the expected messages begin with it.
json shipped() {
  std::ifstream in(AssetPath::Resolve(CarsCatalog::kFile));
  std::stringstream s;
  s << in.rdbuf();
  return json::parse(s.str());
}

// Only ContentError becomes a result. An exception of another type, such as one from the JSON
// library, leaves the function and fails the test instead of passing for a message.
std::string problemOf(const json& doc) {
  try {
    CarsCatalog::Parse(content::DataFile::FromText(doc.dump(), "cars.json"));
  } catch (const content::ContentError& e) {
    return e.what();
  }
  return "";
}

TEST(CarsContentTest, TheShippedFilePassesAndItsCarsDiffer) {
  const CarsCatalog& cat = CarsCatalog::Get();
  ASSERT_GE(cat.playerCars.size(), 5u);
  ASSERT_GE(cat.aiCars.size(), 4u);
  std::set<std::string> bodies;
  // A set drops duplicates, so its size equals the number of cars only when no two share the
  // value. With five cars, two of them equally fast, speeds would hold 4 entries and the
  // comparison below would fail.
  std::set<float> speeds, damages, healths;
  for (size_t i = 0; i < cat.playerCars.size(); ++i) {
    const auto& c = cat.playerCars[i];
    bodies.insert(c.body);
    speeds.insert(c.speed);
    damages.insert(c.damageAmount);
    healths.insert(c.health);
    EXPECT_EQ(c.price.gold, 0);
    EXPECT_EQ(c.price.gems, 0);
    // The first car is free and has no predecessor. Each later one must cost strictly more than
    // the car before it, so equal prices fail too.
    if (i == 0) {
      EXPECT_EQ(c.price.cash, 0);
    } else {
      EXPECT_GT(c.price.cash, cat.playerCars[i - 1].price.cash);
    }
  }
  EXPECT_EQ(bodies.size(), cat.playerCars.size());
  EXPECT_EQ(speeds.size(), cat.playerCars.size());
  EXPECT_EQ(damages.size(), cat.playerCars.size());
  EXPECT_EQ(healths.size(), cat.playerCars.size());
  std::set<std::string> aiBodies;
  for (const auto& c : cat.aiCars) aiBodies.insert(c.body);
  EXPECT_EQ(aiBodies.size(), cat.aiCars.size());
  for (const auto& kind : cat.parts) {
    EXPECT_GE(kind.variants.size(), 4u);
    EXPECT_EQ(kind.variants[0].price, 0);
  }
  EXPECT_EQ(cat.powerUps.size(), 5u);
  // The cars check has to be registered before ValidateAll() runs, or the result would say nothing
  // about this file.
  content::RegisterCarsContent();
  EXPECT_EQ(content::ValidateAll(), std::nullopt);
}

TEST(CarsContentTest, BrokenFilesNameTheFieldAndWhatWasExpected) {
  struct Case {
    std::function<void(json&)> breakIt;
    std::string message;
  };
  // Several edits rely on the shipped counts sitting exactly at the minimum. Removing player car 4
  // leaves four of five and is rejected; with a sixth car in the file, five would remain and the
  // case would no longer fail. The same holds for the fourth engine and the four computer-driven
  // cars.
  const Case cases[] = {
      {[](json& d) { d["playerCars"].erase(4); }, "cars.json: playerCars: expected at least 5 player cars"},
      {[](json& d) { d["playerCars"][0]["price"]["cash"] = 10; },
       "cars.json: playerCars[0].price.cash: expected 0 (the first car is owned from the start), got 10"},
      {[](json& d) { d["playerCars"][3]["price"]["cash"] = 100; },
       "cars.json: playerCars[3].price.cash: expected a price above the previous car's, got 100"},
      {[](json& d) { d["playerCars"][2]["price"]["gems"] = 5; },
       "cars.json: playerCars[2].price.gems: expected a whole number from 0 to 0, got 5"},
      {[](json& d) { d["playerCars"][1]["name"] = d["playerCars"][0]["name"]; },
       "cars.json: playerCars[1].name: expected a car name used by no other car"},
      {[](json& d) { d["playerCars"][1]["name"] = "Coins"; },
       "cars.json: playerCars[1].name: expected a car name that is not a preference key, got \"Coins\""},
      {[](json& d) { d["playerCars"][0]["speed"] = "fast"; },
       "cars.json: playerCars[0].speed: expected a number, got \"fast\""},
      {[](json& d) { d["playerCars"][0]["body"] = "assets/sprites/cars/none.svg"; },
       "cars.json: playerCars[0].body: expected the path of an existing asset file, got "
       "\"assets/sprites/cars/none.svg\""},
      {[](json& d) { d["playerCars"][4]["stats"].erase(0); },
       "cars.json: playerCars[4].stats: expected as many stats as the first car (3)"},
      {[](json& d) { d["playerCars"][0]["stats"][1]["value"] = 120; },
       "cars.json: playerCars[0].stats[1].value: expected a number from 0 to 100, got 120"},
      {[](json& d) { d["parts"]["engines"].erase(3); },
       "cars.json: parts.engines: expected at least 4 variants (the base one included)"},
      {[](json& d) { d["parts"]["wheels"][2]["price"] = 100; },
       "cars.json: parts.wheels[2].price: expected a price above the previous variant's, got 100"},
      {[](json& d) { d["parts"]["backBumpers"][0]["price"] = 5; },
       "cars.json: parts.backBumpers[0].price: expected 0 (the base variant comes with the car), got 5"},
      {[](json& d) { d["aiCars"].erase(0); }, "cars.json: aiCars: expected at least 4 cars"},
      {[](json& d) { d["powerUps"][1]["type"] = "Coins"; },
       "cars.json: powerUps[1].type: expected a power type listed once, got \"Coins\""},
      {[](json& d) { d["powerUps"].erase(4); },
       "cars.json: powerUps: expected the five power-ups Coins, Nitro, Sheild_ATK, Shield_DFNS and Health"},
      {[](json& d) {
         d["chassis"]["bumperPosition"] = json::array({-0.5, 0});
       },
       "cars.json: chassis.bumperPosition: expected a position in front of the car's centre (x above 0)"},
      {[](json& d) { d["effects"]["hit"].erase("lifetime"); },
       "cars.json: effects.hit.lifetime: expected a value (the field is missing)"},
  };
  for (const auto& c : cases) {
    json doc = shipped();
    c.breakIt(doc);
    const std::string got = problemOf(doc);
    // Only the start of the text is compared, so a message may continue after the expected part.
    // If the broken file was accepted, got is empty, substr(0, n) is empty as well, and the
    // comparison fails.
    EXPECT_EQ(got.substr(0, c.message.size()), c.message) << got;
  }
  // The undamaged copy takes the same dump and parse route, which shows that the failures above
  // come from the edits.
  EXPECT_EQ(problemOf(shipped()), "");
}

}  // namespace
}  // namespace rb::game
