// The menus' data files: the shipped ones pass, and each kind of bad data stops with one message
// naming the file, the field and what was expected.
#include <gtest/gtest.h>

#include <functional>

#include "game/content/DataFile.h"
#include "game/menus/GameSettings.h"
#include "game/menus/MenuContent.h"
#include "game/menus/MenuData.h"

namespace rb::game {
namespace {

using content::DataFile;

// Gives the text of the ContentError that f throws, or "" when f returns normally. Accepted bad
// data therefore fails its case, since "" never begins with the expected message. Any other
// exception type passes through and fails the test by itself.
std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const content::ContentError& e) {
    return e.what();
  }
  return "";
}

// The validators have to be registered before ValidateAll runs. A nullopt result means that no
// check complained.
TEST(MenusContent, TheShippedFilesPassTheStartUpChecks) {
  RegisterMenuValidators();
  EXPECT_EQ(content::ValidateAll(), std::nullopt);
  EXPECT_EQ(GameSettings::Get().productName, "Rambash");
}

// The cases below edit this text by search and replace, so each case's "from" text must stay in it
// exactly as written, spaces included.
const char* kGoodMenus = R"({"rewards":{"mainMenuFirstTime":200,"levelSelectionFirstTime":200,
  "arenaUnlockFirstTime":500,"watchVideo":100},
  "modes":[{"name":"A","title":"A","caption":"","slide":"assets/sprites/modes/arena.svg"},
           {"name":"B","title":"B","caption":"","slide":"assets/sprites/modes/arena.svg"},
           {"name":"C","title":"C","caption":"","slide":"assets/sprites/modes/arena.svg"},
           {"name":"D","title":"D","caption":"","slide":"assets/sprites/modes/arena.svg"}],
  "levelPrices":[0,100,200],
  "arenas":[{"name":"X","slide":"assets/sprites/thumbs/arena_0.svg","price":0,"coinsForEachLevel":0}]})";

TEST(MenusContent, BadMenuDataNamesTheFieldAtFault) {
  // The unedited text has to parse first; only then can a failure below be put down to the one
  // edit made.
  EXPECT_EQ(MenuData::Parse(DataFile::FromText(kGoodMenus, "menus.json")).levelPrices.size(), 3u);
  struct Case {
    std::string from, to, message;
  };
  // Each edit breaks a single rule. [0,300,200] fails at index 2 because 200 is below 300, and the
  // list 0 to 15 starts at 0 and rises properly, so only its 16 entries can be at fault.
  const Case cases[] = {
      {"[0,100,200]", "[0,300,200]",
       "menus.json: levelPrices[2]: expected a price not below the previous level's"},
      {"[0,100,200]", "[50,100,200]",
       "menus.json: levelPrices[0]: expected 0 (the first level is always unlocked)"},
      {"[0,100,200]", "[0,-5,200]", "menus.json: levelPrices[1]: expected a whole number from 0 to 1000000"},
      {"[0,100,200]", "[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15]",
       "menus.json: levelPrices: expected a list of 1 to 15"},
      {"\"watchVideo\":100", "\"watchVideo\":\"lots\"",
       "menus.json: rewards.watchVideo: expected a whole number"},
      {"\"name\":\"B\"", "\"name\":\"A\"", "menus.json: modes[1].name: expected a name no other mode has"},
      {"arena_0.svg", "arena_99.svg", "menus.json: arenas[0].slide"},
  };
  for (const auto& c : cases) {
    std::string text = kGoodMenus;
    // Changes the first occurrence only. If "from" were missing, find would give npos and replace
    // would throw std::out_of_range, so a stale case cannot pass unnoticed.
    text.replace(text.find(c.from), c.from.size(), c.to);
    const std::string e = errorOf([&] { MenuData::Parse(DataFile::FromText(text, "menus.json")); });
    // rfind from position 0 is a prefix test: the real message may go on with more detail, as in
    // the arena slide case, which gives only file and field.
    EXPECT_EQ(e.rfind(c.message, 0), 0u) << e;
  }
}

TEST(MenusContent, BadSettingsNameTheFieldAtFault) {
  const std::string good = R"({"productName":"Rambash","applicationIdentifier":"com.example.game",
    "developerName":"Dev","storeHost":"store.example.com","privacyHost":"example.com",
    "privacyPath":"/privacy-policy/","audio":{"music":0.5,"effects":1,"crowd":0.5,"buzzer":1}})";
  EXPECT_EQ(GameSettings::Parse(DataFile::FromText(good, "game.json")).storeHost, "store.example.com");
  struct Case {
    std::string from, to, message;
  };
  // The two bad hosts differ in kind: one carries a path and a query, the other a user part before
  // '@'. "com..game" has an empty part between its dots, and 3 lies above the volume range.
  const Case cases[] = {
      {"store.example.com", "evil.example.com/x?y", "game.json: storeHost: expected a plain host name"},
      {"store.example.com", "user@store.example.com", "game.json: storeHost: expected a plain host name"},
      {"com.example.game", "com.example.game; rm -rf",
       "game.json: applicationIdentifier: expected dot-separated"},
      {"com.example.game", "com..game", "game.json: applicationIdentifier: expected dot-separated"},
      {"/privacy-policy/", "privacy", "game.json: privacyPath: expected a path starting with '/'"},
      {"\"music\":0.5", "\"music\":3", "game.json: audio.music: expected a number from 0 to 1"},
  };
  for (const auto& c : cases) {
    std::string text = good;
    text.replace(text.find(c.from), c.from.size(), c.to);
    const std::string e = errorOf([&] { GameSettings::Parse(DataFile::FromText(text, "game.json")); });
    EXPECT_EQ(e.rfind(c.message, 0), 0u) << e;
  }
}

}  // namespace
}  // namespace rb::game
