// An arena's name promises what the arena delivers. The battle draws its floor (city asphalt, desert
// dirt, frozen ice) at random for every arena, so no arena may be named after a floor; each is named
// after its layout, and the arena selection, the battle's objective and its intro call it the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "game/content/ArenaContent.h"
#include "game/menus/MenuData.h"

namespace rb::game {
namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

TEST(ArenaNames, NoArenaIsNamedAfterAFloorItMayNotShow) {
  const ArenaContent& arenas = ArenaContent::Get();
  ASSERT_GE(arenas.floors.size(), 2u) << "floors are drawn at random from several";
  const char* floorWords[] = {"city", "asphalt", "desert", "dust",   "dirt", "sand",
                              "ice",  "snow",    "frozen", "lights", "dusk"};
  for (const LevelSpec& level : arenas.levels)
    for (const char* word : floorWords)
      EXPECT_EQ(Lower(level.name).find(word), std::string::npos) << level.name;
  for (const MenuData::Arena& a : MenuData::Get().arenas)
    for (const char* word : floorWords) EXPECT_EQ(Lower(a.name).find(word), std::string::npos) << a.name;
}

TEST(ArenaNames, TheSelectionTheObjectiveAndTheIntroCallAnArenaTheSame) {
  const std::vector<LevelSpec>& levels = ArenaContent::Get().levels;
  const std::vector<MenuData::Arena>& menu = MenuData::Get().arenas;
  ASSERT_EQ(menu.size(), levels.size());
  for (size_t i = 0; i < levels.size(); ++i) {
    EXPECT_EQ(menu[i].name, levels[i].name) << "arena " << i;
    EXPECT_NE(levels[i].objective.find(levels[i].name), std::string::npos) << levels[i].objective;
    if (levels[i].intro.present) {
      EXPECT_EQ(levels[i].intro.title, Upper(levels[i].name));
    }
  }
}

}  // namespace
}  // namespace rb::game
