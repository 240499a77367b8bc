/*
 * Reads JSON texts through DataFile and checks both the values and what is reported when something
 * is wrong. Values are reached from the root node by key or index, and a failed read arrives as a
 * ContentError whose message names the file and the place. errorOf turns that exception into a
 * string, which lets the tests keep expected messages in tables. ValidateAll, in the last test,
 * returns a failure as a message instead of throwing it.
 */
#include <gtest/gtest.h>

#include "game/content/DataFile.h"

namespace rb::game::content {
namespace {

// An empty result means that nothing was thrown. An exception of another type is not caught here
// and fails the test.
std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

TEST(DataFileTest, ErrorsNameTheFileTheFieldAndWhatWasExpected) {
  auto f = DataFile::FromText(R"({"levels":[{"maxEnemies":12,"name":"A"},{"name":5}]})", "arenas.json");
  Node levels = f.root()["levels"];
  struct Case {
    std::function<void()> read;
    std::string message;
  };
  // The array has two elements, so index 2 is the first past the end, and there the lookup itself
  // throws, before a typed read.
  const Case cases[] = {
      {[&] { levels[0]["maxEnemies"].asInt(1, 9); },
       "arenas.json: levels[0].maxEnemies: expected a whole number from 1 to 9, got 12"},
      {[&] { levels[1]["name"].asString(); }, "arenas.json: levels[1].name: expected a text, got 5"},
      {[&] { levels[1]["minEnemies"].asInt(); },
       "arenas.json: levels[1].minEnemies: expected a value (the field is missing)"},
      {[&] { levels[2]; }, "arenas.json: levels[2]: expected an element (the array is too short)"},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.read), c.message);
}

TEST(DataFileTest, InvalidJsonAndMissingFiles) {
  EXPECT_NE(
      errorOf([] { DataFile::FromText("{nope", "x.json"); }).find("x.json: (top level): expected valid JSON"),
      std::string::npos);
  EXPECT_EQ(errorOf([] { DataFile::Load("assets/data/does-not-exist.json"); }),
            "assets/data/does-not-exist.json: (top level): expected a readable data file (it is missing)");
}

// The error printer walked a file once per level: 500,000 nested brackets ended the game with a
// segmentation fault and no message. Data files need a handful of levels; deeper is refused.
TEST(DataFileTest, NestingBeyondTheLimit_IsOneClearMessage) {
  auto nested = [](size_t depth, const std::string& open, const std::string& close) {
    std::string t;
    for (size_t i = 0; i < depth; ++i) t += open;
    for (size_t i = 0; i < depth; ++i) t += close;
    return t;
  };
  struct Case {
    std::string text;
    bool refused;
  };
  // 32 is the deepest nesting accepted, 33 the first refused. In the object case each opening is
  // five characters, so the substr keeps the 200000 openings and drops the closings; the 1 then
  // gives the innermost object a value before the braces close again.
  const Case cases[] = {
      {nested(32, "[", "]"), false},
      {nested(33, "[", "]"), true},
      {nested(500000, "[", "]"), true},
      {nested(500000, "[", ""), true},  // cut short as well
      {nested(200000, "{\"a\":", "}").substr(0, 200000 * 5) + "1" + std::string(200000, '}'), true},
      // Brackets inside texts are not nesting.
      {"{\"a\":\"" + std::string(100, '[') + "\\\"[[[\"}", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    const std::string error = errorOf([&] { (void)DataFile::FromText(c.text, "arenas.json"); });
    if (!c.refused) {
      EXPECT_EQ(error, "");
      continue;
    }
    // Searching backwards from position 0 can match only at the start, which leaves the byte
    // number after the prefix open.
    EXPECT_EQ(error.rfind("arenas.json: (top level): expected valid JSON at most 32 levels deep, got deeper "
                          "nesting at byte ",
                          0),
              0u)
        << error;
    EXPECT_LT(error.size(), 200u);
  }
}

TEST(DataFileTest, DefaultsAndArrays) {
  auto f = DataFile::FromText(R"({"a":[5,10,20],"c":"#ff0000","p":[1.5,2]})", "t.json");
  EXPECT_EQ(f.root().get("missing", 7), 7);
  EXPECT_EQ(f.root()["a"].asIntArray(), (std::vector<int>{5, 10, 20}));
  EXPECT_EQ(f.root()["c"].asColor(), Color(1, 0, 0, 1));
  EXPECT_EQ(f.root()["p"].asVec2(), Vec2(1.5f, 2));
}

TEST(DataFileTest, ValidateAllReportsTheFirstFailure) {
  RegisterValidator("test-good", [] {});
  RegisterValidator("test-bad", [] { DataFile::FromText("[]", "bad.json").root()["x"]; });
  auto msg = ValidateAll();
  ASSERT_TRUE(msg.has_value());
  EXPECT_NE(msg->find("bad.json"), std::string::npos);
  // Registering under the same name replaces the failing validator; if both were kept, ValidateAll
  // would still report bad.json.
  RegisterValidator("test-bad", [] {});
  EXPECT_FALSE(ValidateAll().has_value());
}

}  // namespace
}  // namespace rb::game::content
