// The profile name through the real menu scene, whichever way it comes in: typed into the name field,
// or already in the store (an old save, another program writing the file). Wherever it is shown (the
// main menu's profile card, the profile screen, the log) or stored, it is at most 16 printable
// characters of valid UTF-8, with no control or bidirectional-override character, cut only between
// characters.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Utf8.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/InputField.h"
#include "menus_fixture.h"

namespace rb::game::test {
namespace {

struct NameCase {
  const char* name;
  std::string raw;    // what comes in
  std::string clean;  // what is kept
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

std::string times(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

const NameCase kCases[] = {
    {"RightToLeftOverride", "Abc\u202Edef", "Abcdef"},
    {"IsolatesAndMarks", "A\u2066B\u2069C\u200F", "ABC"},
    {"TerminalEscape", "\x1b[31mRed\x07", "[31mRed"},
    {"TabsAndNewlines", "a\tb\nc\r", "abc"},
    {"CutInsideACharacter", "Zo\xc3", "Zo"},
    {"InvalidBytes", "\xff\xfeOk\xc0\xaf", "Ok"},
    {"TwentyAccents", times("\u00e9", 20), times("\u00e9", 16)},
    {"SeventeenEmoji", times("\U0001F600", 17), times("\U0001F600", 16)},
    {"LongAsciiName", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOP"},
    {"ByteOrderMark", "\xEF\xBB\xBFZo\u00eb", "Zo\u00eb"},
};

class ReliabilityProfileName : public MenuSceneTest, public ::testing::WithParamInterface<NameCase> {
 protected:
  static std::string ProfileCardText() {
    GameObject* b = Find("MainMenuPanel/ProfileCard/profileBtn");
    if (!b || b->transform().childCount() == 0) return "<no card>";
    Text* t = b->transform().GetChild(0)->gameObject().GetComponent<Text>();
    return t ? t->text : "<no text>";
  }
  static void ExpectKept(const std::string& s) {
    const auto cps = utf8::Decode(s);
    EXPECT_EQ(utf8::Encode(cps), s) << "not valid UTF-8";
    EXPECT_LE(cps.size(), 16u);
    for (char32_t cp : cps)
      EXPECT_TRUE(utf8::IsAllowedInPlayerText(cp)) << "U+" << std::hex << static_cast<unsigned>(cp);
  }
};

TEST_P(ReliabilityProfileName, StoredByAnotherProgram_IsShownClean) {
  const NameCase& c = GetParam();
  PlayerPrefs::SetString(GC::UserNameKey, c.raw);  // the raw bytes, past the game's own writes
  LoadMenu();
  EXPECT_EQ(ProfileCardText(), c.clean);
  Click("profileBtn");
  Frames(1);
  EXPECT_EQ(TextOf("ProfilePanel/NameInput/placeHolderTxt"), c.clean);
  EXPECT_TRUE(LogHas("Saved Name : " + c.clean));
  for (const auto& line : Log::History())
    if (line.text.rfind("Saved Name : ", 0) == 0) ExpectKept(line.text.substr(13));
}

TEST_P(ReliabilityProfileName, Typed_IsStoredAndShownClean) {
  const NameCase& c = GetParam();
  LoadMenu();
  Click("profileBtn");
  Frames(1);
  auto* field = Find("ProfilePanel/NameInput")->GetComponent<InputField>();
  ASSERT_NE(field, nullptr);
  // Typed a character at a time, as the keyboard delivers it, then pasted whole over it.
  for (char32_t cp : utf8::Decode(c.raw)) {
    std::string one;
    utf8::Append(one, cp);
    field->Append(one);
  }
  ExpectKept(field->text());
  ExpectKept(PlayerPrefs::GetString(GC::UserNameKey));
  field->SetText(c.raw);
  EXPECT_EQ(field->text(), c.clean);
  EXPECT_EQ(PlayerPrefs::GetString(GC::UserNameKey), c.clean);
  Click("ProfilePanel/SaveBtn");
  Frames(1);
  EXPECT_EQ(ProfileCardText(), c.clean);
}

INSTANTIATE_TEST_SUITE_P(Names, ReliabilityProfileName, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace rb::game::test
