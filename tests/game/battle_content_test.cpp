// arenas.json: the shipped content keeps its promises, and every kind of bad input is refused with one
// message naming the file, the field and what was expected.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/platform/AssetPath.h"
#include "game/content/ArenaContent.h"
#include "game/content/CarsCatalog.h"

namespace rb::game {
namespace {

using content::ContentError;
using content::DataFile;
using nlohmann::json;

// Reads the file from disk again on every call, so each case edits a fresh copy and no edit
// reaches the next one. A file that cannot be opened leaves the text empty, and json::parse then
// throws its own error.
json ShippedJson() {
  std::ifstream in(AssetPath::Resolve(ArenaContent::kFile));
  std::stringstream s;
  s << in.rdbuf();
  return json::parse(s.str());
}

// Fixed here instead of taken from the catalogue, because the "unknown car look" case expects the
// text "from 0 to 3", that is, 0 to kAiCars - 1.
const int kAiCars = 4;

// Goes back through text so that an edited document takes the same path as a loaded file. The name
// given here is the one the tests expect in ContentError::file.
ArenaContent ParseJson(const json& j) {
  return ArenaContent::Parse(DataFile::FromText(j.dump(), "arenas.json"), kAiCars);
}

// Parsing with the real catalogue's car count already applies the parser's own rules, since a
// ContentError would end the test. The checks below add promises about the shipped content.
TEST(BattleContent, ShippedFileMeetsTheLayoutLimits) {
  const ArenaContent c = ArenaContent::Parse(DataFile::Load(ArenaContent::kFile),
                                             static_cast<int>(CarsCatalog::Get().aiCars.size()));
  ASSERT_GE(c.levels.size(), 5u);
  std::set<std::string> layouts;
  bool ramps = false;
  // Starts below zero so that a first level with a MaxScore of 0 still passes the strict
  // comparison.
  int maxScore = -1;
  for (const LevelSpec& l : c.levels) {
    layouts.insert(l.layout);
    const LayoutSpec& layout = c.layout(l.layout);
    ramps |= !layout.ramps.empty();
    // One start point is kept back from the opponents, so ten leave room for nine: the limit that
    // the "too many opponents" case goes past with 10.
    EXPECT_EQ(layout.startPoints.size(), 10u) << l.layout;
    EXPECT_GE(layout.waypoints.size(), 8u) << l.layout;
    EXPECT_GE(layout.obstacles.size(), 2u) << l.layout;
    EXPECT_GT(l.MaxScore, maxScore) << "MaxScore rises from level to level";
    maxScore = l.MaxScore;
    EXPECT_EQ(l.powerUps.size(), 5u) << "all five kinds of power-up";
  }
  // The set drops duplicates, so two levels sharing a layout would make it smaller than the level
  // list.
  EXPECT_EQ(layouts.size(), c.levels.size()) << "each arena has a layout of its own";
  EXPECT_TRUE(ramps) << "at least one arena with jump ramps";
  EXPECT_TRUE(c.levels[0].intro.present);
  EXPECT_FLOAT_EQ(c.levels[0].intro.duration, 3);
  EXPECT_FALSE(layouts.count(c.challenge.layout));
  EXPECT_FALSE(layouts.count(c.survival.layout));
  EXPECT_NE(c.challenge.layout, c.survival.layout);
  EXPECT_GE(c.floors.size(), 3u);
  EXPECT_GE(c.boundaries.size(), 3u);
  EXPECT_FALSE(c.match.coinsValues.empty());
}

// One edit to the shipped document and the error it must cause. Parsing stops at one exception, so
// an edit that breaks several rules depends on which is checked first.
struct BadCase {
  const char* what;
  std::function<void(json&)> edit;
  const char* field;     // the field the message must name
  const char* expected;  // part of what the message says was expected
};

class BattleContentBadInput : public ::testing::TestWithParam<BadCase> {};

// The field must match in full, indexes included, while the expectation need only contain the
// given text. Only ContentError is caught: any other exception fails the case.
TEST_P(BattleContentBadInput, IsRefusedNamingFileFieldAndExpectation) {
  const BadCase& c = GetParam();
  json j = ShippedJson();
  c.edit(j);
  try {
    ParseJson(j);
    FAIL() << c.what << ": accepted";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file, "arenas.json") << c.what;
    EXPECT_EQ(e.field, c.field) << c.what << ": " << e.what();
    EXPECT_NE(e.expected.find(c.expected), std::string::npos) << c.what << ": " << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BattleContentBadInput,
    ::testing::Values(
        BadCase{"missing field", [](json& j) { j["match"].erase("countDownTime"); }, "match.countDownTime",
                "the field is missing"},
        BadCase{"wrong type", [](json& j) { j["levels"][0]["MaxScore"] = "lots"; }, "levels[0].MaxScore",
                "a whole number"},
        BadCase{"too many opponents", [](json& j) { j["levels"][1]["maxEnemies"] = 10; },
                "levels[1].maxEnemies", "at most 9 (the layout's start points less one)"},
        BadCase{"start point without drive-in spot",
                [](json& j) { j["layouts"]["stadium"]["startPoints"][3].erase("driveTo"); },
                "layouts.stadium.startPoints[3].driveTo", "child 0"},
        BadCase{"one waypoint",
                [](json& j) {
                  // The new array copies the first waypoint before the assignment replaces the
                  // list that w refers to. Corner count errors also name a waypoints field, so the
                  // expected text is what tells the two apart.
                  auto& w = j["layouts"]["duel"]["waypoints"];
                  w = json::array({w[0]});
                },
                "layouts.duel.waypoints", "at least 2 waypoints"},
        BadCase{"three corners", [](json& j) { j["layouts"]["pit"]["waypoints"][0]["corner"] = false; },
                "layouts.pit.waypoints", "exactly 4 waypoints"},
        BadCase{"five corners", [](json& j) { j["layouts"]["maze"]["waypoints"][6]["corner"] = true; },
                "layouts.maze.waypoints", "exactly 4 waypoints"},
        BadCase{"countdown of zero", [](json& j) { j["match"]["countDownTime"] = 0; }, "match.countDownTime",
                "from 1 to 60"},
        BadCase{"no opponent", [](json& j) { j["challenge"]["minEnemies"] = 0; }, "challenge.minEnemies",
                "from 1 to"},
        BadCase{"empty opponent list", [](json& j) { j["survival"]["enemies"] = json::array(); },
                "survival.enemies", "at least one opponent"},
        BadCase{"unknown car look", [](json& j) { j["levels"][2]["enemies"][0] = 9; }, "levels[2].enemies[0]",
                "from 0 to 3"},
        BadCase{"unknown layout", [](json& j) { j["levels"][0]["layout"] = "nowhere"; }, "levels[0].layout",
                "the name of a layout"},
        BadCase{"unknown obstacle", [](json& j) { j["layouts"]["bowl"]["obstacles"][0]["type"] = "piano"; },
                "layouts.bowl.obstacles[0].type", "obstacle type"},
        BadCase{"no coin values", [](json& j) { j["match"]["coinsValues"] = json::array(); },
                "match.coinsValues", "at least one coin value"},
        BadCase{"missing picture", [](json& j) { j["floors"][1] = "assets/sprites/arena/nothing.svg"; },
                "floors[1]", "existing asset file"},
        BadCase{"drive-in spot on an obstacle",
                [](json& j) {
                  // Copying the spot puts the obstacle at distance 0 from it, under the 0.7 limit
                  // wherever the layout places that start point. The error names the start point,
                  // not the obstacle that moved.
                  j["layouts"]["stadium"]["obstacles"][0]["position"] =
                      j["layouts"]["stadium"]["startPoints"][2]["driveTo"];
                },
                "layouts.stadium.startPoints[2].driveTo", "at least 0.7 from every obstacle"},
        BadCase{"drive-in spot in the wall",
                [](json& j) {
                  // The braces become a JSON array of two numbers, the x and y of the spot.
                  j["layouts"]["bowl"]["startPoints"][1]["driveTo"] = {6.5, 0};
                },
                "layouts.bowl.startPoints[1].driveTo", "inside the walls"},
        BadCase{"stats upside down", [](json& j) { j["levels"][0]["stats"]["maxHealth"] = 1; },
                "levels[0].stats.maxHealth", "at least minHealth"}),
    [](const ::testing::TestParamInfo<BadCase>& caseInfo) {
      // GoogleTest accepts only letters, digits and underscores here, so "drive-in spot" becomes
      // "drive_in_spot". Names must also be unique: two descriptions differing only in punctuation
      // would clash.
      std::string n = caseInfo.param.what;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// The text breaks off where the value of "match" should start. The parser's failure has to arrive
// as a ContentError, and no field is checked because the document was never read.
TEST(BattleContent, InvalidJsonIsRefusedNamingTheFile) {
  try {
    ArenaContent::Parse(DataFile::FromText("{\"match\": ", "arenas.json"), kAiCars);
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file, "arenas.json");
    EXPECT_NE(e.expected.find("valid JSON"), std::string::npos);
  }
}

}  // namespace
}  // namespace rb::game
