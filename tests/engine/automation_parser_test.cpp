// The automation parser: every line gives a command or an error text, never an exception.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "engine/automation/Command.h"

namespace rb::automation {
namespace {

// Feeds single text lines to ParseCommand and checks the ParseResult that comes back. Two tables
// drive the parameterized suites: accepted lines are compared by command kind alone, refused ones
// by a fragment of the error text. The separate tests after them look at the fields that parsing
// fills, such as the frame count, the typed preference value and the optional axes. The last test
// feeds cut-off lines, odd bytes and very deep nesting. The tests share no state of their own, so
// they can run in any order.
struct Good {
  const char* line;
  CommandKind kind;
};

class AutomationParserGood : public ::testing::TestWithParam<Good> {};

TEST_P(AutomationParserGood, ParsesIntoItsCommand) {
  ParseResult r = ParseCommand(GetParam().line);
  // This has to be an ASSERT: the next line dereferences the command, which a refused line does
  // not have. The message shows the parser's own error text.
  ASSERT_TRUE(r.command) << GetParam().line << " -> " << r.error;
  EXPECT_EQ(r.command->kind, GetParam().kind);
  // A result holds either a command or an error, so success must leave the error text empty.
  EXPECT_TRUE(r.error.empty());
}

// Besides one plain line for most kinds, the rows pin what the parser tolerates: zero frames,
// blanks around the object, and members it does not know, such as "extra" holding an array. Only
// the kind is checked here, so a wrongly filled field would pass; the separate tests below cover
// some of those.
INSTANTIATE_TEST_SUITE_P(
    Table, AutomationParserGood,
    ::testing::Values(Good{R"({"cmd":"step","seconds":1})", CommandKind::Step},
                      Good{R"({"cmd":"step","frames":0})", CommandKind::Step},
                      Good{R"({"cmd":"scene"})", CommandKind::Scene},
                      Good{R"(  {"cmd":"scene", "extra": [1,2,3]}  )", CommandKind::Scene},
                      Good{R"({"cmd":"load","scene":"MainMenu"})", CommandKind::Load},
                      Good{R"({"cmd":"load","scene":2})", CommandKind::Load},
                      Good{R"({"cmd":"click","name":"Panel/OkBtn"})", CommandKind::Click},
                      Good{R"({"cmd":"axis","h":-1,"v":0.5})", CommandKind::Axis},
                      Good{R"({"cmd":"key","key":"Escape"})", CommandKind::Key},
                      Good{R"({"cmd":"type","name":"NameField","text":""})", CommandKind::Type},
                      Good{R"({"cmd":"find","name":"X"})", CommandKind::Find},
                      Good{R"({"cmd":"text","name":"X"})", CommandKind::Text},
                      Good{R"({"cmd":"objects"})", CommandKind::Objects},
                      Good{R"({"cmd":"objects","component":"Button"})", CommandKind::Objects},
                      Good{R"({"cmd":"inspect","name":"X","component":"Text"})", CommandKind::Inspect},
                      Good{R"({"cmd":"prefs"})", CommandKind::Prefs},
                      Good{R"({"cmd":"set_pref","key":"Coins","int":-5})", CommandKind::SetPref},
                      Good{R"({"cmd":"log"})", CommandKind::Log},
                      Good{R"({"cmd":"sounds"})", CommandKind::Sounds},
                      Good{R"({"cmd":"screenshot","path":"/tmp/a.png"})", CommandKind::Screenshot},
                      Good{R"({"cmd":"quit"})", CommandKind::Quit},
                      Good{R"({"cmd":"push","sender":"s","text":"hello"})", CommandKind::Push},
                      Good{R"({"cmd":"memory"})", CommandKind::Memory}));

struct Bad {
  // A std::string and not a const char*, because one row has a zero byte in its middle and a C
  // string would end there.
  std::string line;
  // Looked up anywhere in the error, so the wording around it may change without breaking the row.
  const char* errorFragment;
};

class AutomationParserBad : public ::testing::TestWithParam<Bad> {};

TEST_P(AutomationParserBad, GivesAnErrorText) {
  ParseResult r = ParseCommand(GetParam().line);
  EXPECT_FALSE(r.command) << GetParam().line;
  EXPECT_NE(r.error.find(GetParam().errorFragment), std::string::npos)
      << GetParam().line << " -> " << r.error;
}

// Several rows sit just past a limit. 2147483648 is one more than a signed 32-bit integer holds,
// and 1e300 is a fine double but too large for a float. The bytes ff fe are not UTF-8. The row
// with the zero byte passes its length, 16, by hand: 11 bytes before the zero, the zero itself and
// 4 after; without the length the constructor would stop at the zero. The final row is nothing but
// blanks, so it would also fail as JSON: expecting "line too long" means that the length check
// must come first.
INSTANTIATE_TEST_SUITE_P(
    Table, AutomationParserBad,
    ::testing::Values(
        Bad{"", "not valid JSON"}, Bad{"garbage", "not valid JSON"},
        Bad{"{\"cmd\":\"scene\"", "not valid JSON"}, Bad{"{\"cmd\":\"scene\"} trailing", "not valid JSON"},
        Bad{"[1,2]", "JSON object"}, Bad{"42", "JSON object"}, Bad{"null", "JSON object"},
        Bad{"{}", "missing \"cmd\""}, Bad{R"({"cmd":5})", "\"cmd\" must be a string"},
        Bad{R"({"cmd":"fly"})", "unknown command \"fly\""}, Bad{R"({"cmd":"step"})", "missing \"seconds\""},
        Bad{R"({"cmd":"step","seconds":1,"frames":2})", "not both"},
        Bad{R"({"cmd":"step","seconds":-1})", "\"seconds\" must be from 0"},
        Bad{R"({"cmd":"step","seconds":1e9})", "\"seconds\" must be from 0"},
        Bad{R"({"cmd":"step","seconds":"1"})", "\"seconds\" must be a number"},
        Bad{R"({"cmd":"step","frames":1.5})", "whole number"},
        Bad{R"({"cmd":"step","frames":-3})", "\"frames\" must be from 0"},
        Bad{R"({"cmd":"step","frames":99999999999999999999})", "\"frames\""},
        Bad{R"({"cmd":"click"})", "missing \"name\""}, Bad{R"({"cmd":"click","name":7})", "must be a string"},
        Bad{R"({"cmd":"click","name":""})", "must not be empty"},
        Bad{R"({"cmd":"load"})", "missing \"scene\""},
        Bad{R"({"cmd":"load","scene":[]})", "scene name or a build index"},
        Bad{R"({"cmd":"load","scene":-1})", "\"scene\" must be from 0"},
        Bad{R"({"cmd":"axis"})", "missing \"h\""},
        Bad{R"({"cmd":"axis","h":2})", "\"h\" must be from -1 to 1"},
        Bad{R"({"cmd":"axis","v":true})", "\"v\" must be a number"},
        Bad{R"({"cmd":"key"})", "missing \"key\""}, Bad{R"({"cmd":"type","name":"F"})", "missing \"text\""},
        Bad{R"({"cmd":"type","name":"F","text":"a","replace":"yes"})", "true or false"},
        Bad{R"({"cmd":"objects","component":3})", "must be a string"},
        Bad{R"({"cmd":"inspect","name":"X"})", "missing \"component\""},
        Bad{R"({"cmd":"set_pref","int":1})", "missing \"key\""},
        Bad{R"({"cmd":"set_pref","key":"K"})", "exactly one"},
        Bad{R"({"cmd":"set_pref","key":"K","int":1,"string":"x"})", "exactly one"},
        Bad{R"({"cmd":"set_pref","key":"K","int":2147483648})", "\"int\" must be"},
        Bad{R"({"cmd":"set_pref","key":"K","int":1.5})", "whole number"},
        Bad{R"({"cmd":"set_pref","key":"K","float":"x"})", "\"float\" must be a number"},
        Bad{R"({"cmd":"set_pref","key":"K","float":1e300})", "out of range"},
        Bad{R"({"cmd":"set_pref","key":"K","string":5})", "\"string\" must be a string"},
        Bad{R"({"cmd":"screenshot"})", "missing \"path\""},
        Bad{"{\"cmd\":\"find\",\"name\":\"\xff\xfe\"}", "not valid JSON"},
        Bad{std::string("{\"cmd\":\"sce\0ne\"}", 16), "not valid JSON"},
        Bad{std::string(kMaxLineBytes + 1, ' '), "line too long"}));

// Seconds turn into frames at 60 per second: 0.5 gives 30. 0.01 seconds is 0.6 of a frame and must
// give 1, so cutting off the fraction would fail here, while 0 stays 0. A frame count written as
// 3.0 is accepted because its value is whole.
TEST(AutomationParser, StepSecondsBecomeWholeFrames) {
  struct Case {
    const char* line;
    std::int64_t frames;
  };
  for (const Case& c :
       {Case{R"({"cmd":"step","seconds":1})", 60}, Case{R"({"cmd":"step","seconds":0.5})", 30},
        Case{R"({"cmd":"step","seconds":0.01})", 1}, Case{R"({"cmd":"step","seconds":0})", 0},
        Case{R"({"cmd":"step","frames":3.0})", 3}, Case{R"({"cmd":"step","frames":216000})", 216000}}) {
    ParseResult r = ParseCommand(c.line);
    // A failure here leaves the whole test, so later cases do not run; a wrong frame count below
    // only marks its case and the loop goes on.
    ASSERT_TRUE(r.command) << c.line << " -> " << r.error;
    EXPECT_EQ(r.command->frames, c.frames) << c.line;
  }
}

// The value is a variant, and std::get throws if it holds another alternative. Each read therefore
// checks the stored type as well as the value, so an int kept as a float would fail.
TEST(AutomationParser, SetPrefKeepsTheValueType) {
  auto i = ParseCommand(R"({"cmd":"set_pref","key":"Coins","int":-2147483648})");
  ASSERT_TRUE(i.command);
  // The lowest 32-bit integer must still be accepted; the table of refused lines holds the first
  // value beyond the other end.
  EXPECT_EQ(std::get<std::int32_t>(i.command->value), INT32_MIN);
  auto f = ParseCommand(R"({"cmd":"set_pref","key":"Vol","float":0.25})");
  ASSERT_TRUE(f.command);
  EXPECT_FLOAT_EQ(std::get<float>(f.command->value), 0.25f);
  auto s = ParseCommand(R"({"cmd":"set_pref","key":"UserName","string":"Zoë"})");
  ASSERT_TRUE(s.command);
  // Text outside ASCII has to come through byte for byte.
  EXPECT_EQ(std::get<std::string>(s.command->value), "Zoë");
  EXPECT_EQ(s.command->key, "UserName");
}

// An axis the line does not mention stays an empty optional instead of becoming 0, so code using
// the command can tell "not given" from "centred".
TEST(AutomationParser, AxisLeftOutStaysUnset) {
  auto r = ParseCommand(R"({"cmd":"axis","h":0.5})");
  ASSERT_TRUE(r.command);
  // Exact comparison is fine, as 0.5 has an exact binary form.
  EXPECT_EQ(r.command->h, 0.5f);
  EXPECT_FALSE(r.command->v.has_value());
}

// The JSON type of "scene" picks the field: a string fills scene and leaves sceneIndex testing
// false, a number fills sceneIndex.
TEST(AutomationParser, LoadTakesANameOrAnIndex) {
  auto byName = ParseCommand(R"({"cmd":"load","scene":"GamePlay"})");
  ASSERT_TRUE(byName.command);
  EXPECT_EQ(byName.command->scene, "GamePlay");
  EXPECT_FALSE(byName.command->sceneIndex);
  auto byIndex = ParseCommand(R"({"cmd":"load","scene":1})");
  ASSERT_TRUE(byIndex.command);
  EXPECT_EQ(byIndex.command->sceneIndex, 1);
}

// Both flags are false unless the line sets them. The second line sets both at once, so this does
// not show that each is read from its own member.
TEST(AutomationParser, TypeFlagsDefaultToTyping) {
  auto r = ParseCommand(R"({"cmd":"type","name":"F","text":"ab"})");
  ASSERT_TRUE(r.command);
  EXPECT_FALSE(r.command->replace);
  EXPECT_FALSE(r.command->submit);
  auto r2 = ParseCommand(R"({"cmd":"type","name":"F","text":"ab","replace":true,"submit":true})");
  ASSERT_TRUE(r2.command);
  EXPECT_TRUE(r2.command->replace);
  EXPECT_TRUE(r2.command->submit);
}

// Arbitrary bytes: each prefix of a valid line, and a line with every byte value, parse without throwing.
TEST(AutomationParser, PrefixesAndOddBytesNeverThrow) {
  // In a raw literal the backslashes reach the parser as they are, so it decodes the escapes
  // itself. The last two form one surrogate pair, and some prefixes end inside an escape or
  // between the two halves.
  const std::string line = R"({"cmd":"set_pref","key":"K","string":"a\u00e9\ud83d\ude00"})";
  // The upper bound is inclusive, so the run goes from no bytes at all up to the complete line.
  for (size_t n = 0; n <= line.size(); ++n) EXPECT_NO_THROW(ParseCommand(line.substr(0, n)));
  std::string bytes;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
  // loop.
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  EXPECT_NO_THROW(ParseCommand(bytes));
  // Nesting that never closes. A parser that recursed for each bracket could exhaust the stack,
  // which is no exception and would end the whole test program.
  EXPECT_NO_THROW(ParseCommand(std::string(100000, '[')));
  // Deep but valid nesting in an ignored member.
  const std::string deep =
      R"({"cmd":"scene","x":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
  // Here a command is required, not just the absence of a throw. The line is 200020 bytes long, so
  // kMaxLineBytes must not drop below that or this is refused as too long.
  auto r = ParseCommand(deep);
  ASSERT_TRUE(r.command) << r.error;
  EXPECT_EQ(r.command->kind, CommandKind::Scene);
}

}  // namespace
}  // namespace rb::automation
