// tournaments.json: the shipped cups, roster and versus pictures keep their promises, and every kind of
// bad input is refused with one message naming the file, the field and what was expected.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/platform/AssetPath.h"
#include "game/content/CarsCatalog.h"
#include "game/menus/FlagsList.h"
#include "game/scenes/Scenes.h"
#include "game/tournament/BracketRules.h"
#include "game/tournament/TournamentAiList.h"
#include "game/tournament/TournamentContent.h"

namespace rb::game {
namespace {

using content::ContentError;
using content::DataFile;
using nlohmann::json;

// These checks send a TournamentContent through its own parser and look at what comes out.
// ShippedJson reads the real asset afresh into a JSON tree on each call, and ParseJson turns a
// tree into content under the current limits. The shipped-data tests inspect the parsed result,
// while each bad-input case edits its own copy of the tree first and inspects the ContentError
// that is thrown. Since no tree is shared, an edit in one case cannot reach another.
json ShippedJson() {
  std::ifstream in(AssetPath::Resolve(TournamentContent::kFile));
  std::stringstream s;
  s << in.rdbuf();
  return json::parse(s.str());
}

// The tree is written back to text, so an edited copy takes the same route as a file's contents.
// The name passed here is the one the bad-input cases expect back in ContentError::file.
TournamentContent ParseJson(const json& j) {
  return TournamentContent::Parse(DataFile::FromText(j.dump(), "tournaments.json"),
                                  TournamentContent::CurrentLimits());
}

// At least three cups are required, not exactly three. The bad-input cases below also index
// tournaments 0 to 2 and so depend on this.
TEST(TournamentContentShipped, ThreeCupsWithOneOfThreeStagesPrizesAndBanners) {
  const TournamentContent c = ParseJson(ShippedJson());
  ASSERT_GE(c.tournaments.size(), 3u);
  std::set<int> stages;
  std::set<std::string> headers, names;
  for (const auto& t : c.tournaments) {
    stages.insert(t.numberOfMatches);
    headers.insert(t.header);
    names.insert(t.name);
    // Stricter than the parser's own range, whose refusal text starts at 0: a shipped cup must pay
    // something.
    EXPECT_GT(t.tournamentRewards, 0) << t.name;
    EXPECT_FALSE(t.description.empty());
    EXPECT_FALSE(t.layout.empty());
  }
  // The set folds repeats together, so a fourth cup with 2 matches would still pass, while a cup
  // with 4, or no cup with 3, would fail.
  EXPECT_EQ(stages, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(headers.size(), c.tournaments.size()) << "a banner of its own per cup";
  EXPECT_EQ(names.size(), c.tournaments.size());
  EXPECT_FALSE(c.objective.empty());
}

TEST(TournamentContentShipped, ARosterOfSixteenOrMoreNamedOpponentsWithFlags) {
  const TournamentContent c = ParseJson(ShippedJson());
  EXPECT_GE(c.roster.size(), 16u);
  std::set<std::string> names;
  // A roster flag is an index into this list, so the valid values run from 0 to one below its
  // size.
  const int flags = static_cast<int>(FlagsList::LoadFromData()->countryFlags.size());
  for (const auto& r : c.roster) {
    names.insert(r.name);
    EXPECT_GE(r.flag, 0);
    EXPECT_LT(r.flag, flags);
    // size() counts bytes, so a letter that takes two bytes in UTF-8 uses up two of the 16.
    EXPECT_LE(r.name.size(), 16u) << r.name << " fits a bracket entry";
  }
  EXPECT_EQ(names.size(), c.roster.size()) << "names are unique";
  // The data asset carries the roster with the flags' pictures.
  DataAssets::Clear();
  auto list = TournamentAiList::Shared();
  // This must stop the test on a mismatch, because the loop below reads both lists with one index.
  ASSERT_EQ(list->tournamentAis.size(), c.roster.size());
  const auto sprites = FlagsList::Shared()->GetAllFlagsSprite();
  for (size_t i = 0; i < c.roster.size(); ++i) {
    EXPECT_EQ(list->tournamentAis[i]._name, c.roster[i].name);
    // Flag n in the file has to give the nth sprite, so reordering the flags without the roster
    // changes the opponents' pictures.
    EXPECT_EQ(list->tournamentAis[i]._flag, sprites[static_cast<size_t>(c.roster[i].flag)]);
  }
  // Compares pointers: the lookup by asset name must return the very object Shared() gave, not an
  // equal second copy.
  EXPECT_EQ(DataAssets::Get<TournamentAiList>(TournamentAiList::kAssetName), list);
  DataAssets::Clear();
}

TEST(TournamentContentShipped, VersusPicturesForEveryGarageCarAndTheOpponents) {
  const TournamentContent c = ParseJson(ShippedJson());
  EXPECT_FLOAT_EQ(c.versus.aiRefreshRate, 0.25f);
  EXPECT_EQ(c.versus.searchLimit, 10);
  // The count is tied to the car catalogue, so adding a player car also means adding a picture.
  EXPECT_EQ(c.versus.playerCarSprites.size(), CarsCatalog::Get().playerCars.size());
  EXPECT_GE(c.versus.aiCarSprites.size(), 1u);
}

TEST(TournamentContentShipped, TheStartUpCheckPassesAndKnowsTheFile) {
  RegisterGameScenes();
  // An empty optional means that no complaint was raised.
  EXPECT_EQ(content::ValidateAll(), std::nullopt);
}

// One way to spoil the shipped data. The field path must match exactly, while the expected text
// need only occur somewhere in the message, which lets a case such as "from 0 to" leave out an
// upper limit that depends on the data.
struct BadCase {
  const char* what;
  std::function<void(json&)> edit;
  const char* field;
  const char* expected;
};

class TournamentContentBadInput : public ::testing::TestWithParam<BadCase> {};

// A parse that returns normally reaches FAIL. Only ContentError is caught, so an exception of
// another type also fails the case instead of passing as a refusal.
TEST_P(TournamentContentBadInput, IsRefusedNamingFileFieldAndExpectation) {
  const BadCase& c = GetParam();
  json j = ShippedJson();
  c.edit(j);
  try {
    ParseJson(j);
    FAIL() << c.what << ": accepted";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file, "tournaments.json") << c.what;
    EXPECT_EQ(e.field, c.field) << c.what << ": " << e.what();
    EXPECT_NE(e.expected.find(c.expected), std::string::npos) << c.what << ": " << e.what();
  }
}

// The names differ and the flag is a known one, so the length is the only thing left to object to.
// Roster(6) gives "Driver 0" to "Driver 5".
json Roster(int n) {
  json r = json::array();
  for (int i = 0; i < n; ++i) r.push_back({{"name", Concat("Driver ", i)}, {"flag", 1}});
  return r;
}

// Three stages halve 8 entrants to 1, and one entrant is the player, so 7 opponents are needed and
// 6 are too few. Cups with one or two stages need 1 and 3, which is why the error lands on
// tournaments[2]. For the repeated name, the later entry, 5, is blamed and not entry 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, TournamentContentBadInput,
    ::testing::Values(
        BadCase{"roster too short for three stages", [](json& j) { j["roster"] = Roster(6); },
                "tournaments[2].numberOfMatches", "7 opponents needed, the roster has 6"},
        BadCase{"no stage", [](json& j) { j["tournaments"][0]["numberOfMatches"] = 0; },
                "tournaments[0].numberOfMatches", "from 1 to 3"},
        BadCase{"more stages than the bracket shows",
                [](json& j) { j["tournaments"][1]["numberOfMatches"] = 4; }, "tournaments[1].numberOfMatches",
                "from 1 to 3"},
        BadCase{"a name twice", [](json& j) { j["roster"][5]["name"] = j["roster"][2]["name"]; },
                "roster[5].name", "a name no other opponent has"},
        BadCase{"an unknown flag", [](json& j) { j["roster"][0]["flag"] = 99; }, "roster[0].flag",
                "from 0 to"},
        BadCase{"a nameless opponent", [](json& j) { j["roster"][3]["name"] = ""; }, "roster[3].name",
                "non-empty"},
        BadCase{"no roster", [](json& j) { j["roster"] = json::array(); }, "roster", "at least one opponent"},
        BadCase{"no cups", [](json& j) { j["tournaments"] = json::array(); }, "tournaments",
                "at least one tournament"},
        BadCase{"a missing banner",
                [](json& j) { j["tournaments"][1]["header"] = "assets/sprites/tournaments/nothing.svg"; },
                "tournaments[1].header", "existing asset file"},
        BadCase{"a negative prize", [](json& j) { j["tournaments"][0]["tournamentRewards"] = -5; },
                "tournaments[0].tournamentRewards", "from 0 to"},
        BadCase{"a prize as text", [](json& j) { j["tournaments"][2]["tournamentRewards"] = "lots"; },
                "tournaments[2].tournamentRewards", "a whole number"},
        BadCase{"an unknown arena", [](json& j) { j["tournaments"][0]["layout"] = "nowhere"; },
                "tournaments[0].layout", "the name of a layout"},
        BadCase{"a missing description", [](json& j) { j["tournaments"][1].erase("description"); },
                "tournaments[1].description", "the field is missing"},
        BadCase{"a car picture short",
                [](json& j) {
                  // Removes the last picture, leaving the list one shorter than the garage's cars.
                  j["versus"]["playerCarSprites"].erase(j["versus"]["playerCarSprites"].size() - 1);
                },
                "versus.playerCarSprites", "one picture per garage car"},
        BadCase{"no opponent pictures", [](json& j) { j["versus"]["aiCarSprites"] = json::array(); },
                "versus.aiCarSprites", "at least one picture"},
        BadCase{"a roll without a pause", [](json& j) { j["versus"]["aiRefreshRate"] = 0; },
                "versus.aiRefreshRate", "from 0.01 to 10"},
        BadCase{"a negative roll count", [](json& j) { j["versus"]["searchLimit"] = -1; },
                "versus.searchLimit", "from 0 to 1000"}),
    [](const ::testing::TestParamInfo<BadCase>& p) {
      // GoogleTest names may hold only letters, digits and underscores, so "no stage" becomes
      // "no_stage". Two descriptions that differ only in punctuation would end up with the same
      // name.
      std::string n = p.param.what;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(TournamentContent, InvalidJsonIsRefusedNamingTheFile) {
  try {
    // Raw text is needed here, because a json tree cannot represent an array that is cut off. The
    // JSON library's own parse error must come out as a ContentError.
    TournamentContent::Parse(DataFile::FromText("{\"roster\": [", "tournaments.json"),
                             TournamentContent::CurrentLimits());
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file, "tournaments.json");
    EXPECT_NE(e.expected.find("valid JSON"), std::string::npos);
  }
}

}  // namespace
}  // namespace rb::game
