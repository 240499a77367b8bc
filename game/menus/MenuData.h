// The menus' tunable content from assets/data/menus.json: the first-run and video rewards, the four
// mode slides, the levels with their prices and the arenas with their names, slides and prices.
//
//   const MenuData& d = MenuData::Get();
//   for (const auto& a : d.arenas) ... a.name, a.slide, a.price
#pragma once

#include <string>
#include <vector>

namespace rb::game {

namespace content {
class DataFile;
}

struct MenuData {
  static constexpr const char* kFile = "assets/data/menus.json";
  // What the screens have room for.
  static constexpr int kModeCount = 4;
  static constexpr int kMinLevels = 1, kMaxLevels = 15;
  static constexpr int kMinArenas = 1, kMaxArenas = 8;

  struct Mode {
    std::string name;     // the slide's and its button's object name
    std::string title;    // shown on the slide
    std::string caption;  // one line under the title
    std::string slide;    // picture
  };
  struct Arena {
    std::string name;   // shown under the slide
    std::string slide;  // picture
    int price = 0;      // coins to unlock it in the arena selection
    int coinsForEachLevel = 0;
  };

  int mainMenuFirstTimeReward = 200;
  int levelsFirstTimeReward = 200;
  int arenasFirstTimeReward = 500;
  int watchVideoReward = 100;
  std::vector<Mode> modes;
  std::vector<int> levelPrices;
  std::vector<Arena> arenas;

  std::vector<int> arenaPrices() const;

  // Loaded from kFile on first use; a file that cannot be read logs one error and leaves a minimal
  // set (start-up validation stops the game before that can happen).
  static const MenuData& Get();
  // Reads and checks kFile; throws content::ContentError naming the field at fault.
  static MenuData Load();
  static MenuData Parse(const content::DataFile& file);
  static void Validate();
};

}  // namespace rb::game
