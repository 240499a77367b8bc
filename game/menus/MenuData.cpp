/*
 * Turns the menu data file into a checked MenuData and keeps one copy for the program. Parse reads
 * the fields and enforces the rules between them, Load feeds it the file, and Validate stores the
 * result. Get returns the stored copy and loads it if there is none yet. Only Get catches
 * ContentError and falls back to the built-in set; Load and Validate let it through.
 */
#include "game/menus/MenuData.h"

#include <optional>

#include "engine/core/Log.h"
#include "game/content/DataFile.h"

namespace rb::game {

namespace {

// The empty optional means that nothing has been stored yet.
std::optional<MenuData>& cached() {
  static std::optional<MenuData> d;
  return d;
}

// Enough to build the screens when the file cannot be read.
MenuData fallback() {
  // The rewards keep the struct's defaults. The single level and arena cost 0, as Parse demands of
  // the first ones.
  MenuData d;
  d.modes = {{"ArenaMode", "ARENA", "", "assets/sprites/modes/arena.svg"},
             {"ChallengeMode", "CHALLENGE", "", "assets/sprites/modes/challenge.svg"},
             {"TournamentMode", "TOURNAMENT", "", "assets/sprites/modes/tournament.svg"},
             {"SurvivalMode", "SURVIVAL", "", "assets/sprites/modes/survival.svg"}};
  d.levelPrices = {0};
  d.arenas = {{"Arena", "assets/sprites/thumbs/arena_0.svg", 0, 0}};
  return d;
}

constexpr int kMaxPrice = 1000000;

}  // namespace

std::vector<int> MenuData::arenaPrices() const {
  std::vector<int> out;
  out.reserve(arenas.size());
  for (const auto& a : arenas) out.push_back(a.price);
  return out;
}

MenuData MenuData::Load() { return Parse(content::DataFile::Load(kFile)); }

MenuData MenuData::Parse(const content::DataFile& file) {
  auto root = file.root();
  MenuData d;
  auto rewards = root["rewards"];
  d.mainMenuFirstTimeReward = rewards["mainMenuFirstTime"].asInt(0, kMaxPrice);
  d.levelsFirstTimeReward = rewards["levelSelectionFirstTime"].asInt(0, kMaxPrice);
  d.arenasFirstTimeReward = rewards["arenaUnlockFirstTime"].asInt(0, kMaxPrice);
  d.watchVideoReward = rewards["watchVideo"].asInt(0, kMaxPrice);

  auto modes = root["modes"];
  if (!modes.isArray() || modes.size() != kModeCount)
    modes.fail("a list of exactly 4 modes (arena levels, challenge, tournament, survival)");
  for (size_t i = 0; i < modes.size(); ++i) {
    Mode m;
    m.name = modes[i]["name"].asNonEmptyString();
    m.title = modes[i]["title"].asNonEmptyString();
    m.caption = modes[i]["caption"].asString();
    m.slide = modes[i]["slide"].asAssetPath();
    // Names must differ because ModeSelection finds the mode of the front slide by comparing
    // object names.
    for (const auto& prev : d.modes)
      if (prev.name == m.name) modes[i]["name"].fail("a name no other mode has");
    d.modes.push_back(std::move(m));
  }

  auto levels = root["levelPrices"];
  if (!levels.isArray() || levels.size() < kMinLevels || levels.size() > kMaxLevels)
    levels.fail("a list of 1 to 15 level prices");
  // Prices 0, 100, 100, 250 pass, since equal neighbours are allowed; 0, 300, 200 fails at index
  // 2. Each price is pushed at the end of its pass, so back() is the previous level's price.
  for (size_t i = 0; i < levels.size(); ++i) {
    const int price = levels[i].asInt(0, kMaxPrice);
    // Level 0 is always open, and a later level never costs less than an earlier one.
    if (i == 0 && price != 0) levels[i].fail("0 (the first level is always unlocked)");
    if (i > 0 && price < d.levelPrices.back()) levels[i].fail("a price not below the previous level's");
    d.levelPrices.push_back(price);
  }

  auto arenas = root["arenas"];
  if (!arenas.isArray() || arenas.size() < kMinArenas || arenas.size() > kMaxArenas)
    arenas.fail("a list of 1 to 8 arenas");
  // Only the first arena's price is tied to a value; unlike level prices, later ones may fall.
  for (size_t i = 0; i < arenas.size(); ++i) {
    Arena a;
    a.name = arenas[i]["name"].asNonEmptyString();
    a.slide = arenas[i]["slide"].asAssetPath();
    a.price = arenas[i]["price"].asInt(0, kMaxPrice);
    a.coinsForEachLevel = arenas[i]["coinsForEachLevel"].asInt(0, kMaxPrice);
    if (i == 0 && a.price != 0) arenas[i]["price"].fail("0 (the first arena is always unlocked)");
    d.arenas.push_back(std::move(a));
  }
  return d;
}

// If Load throws, the assignment does not happen and the cache stays as it was.
void MenuData::Validate() { cached() = Load(); }

const MenuData& MenuData::Get() {
  auto& c = cached();
  if (!c) {
    try {
      c = Load();
    } catch (const content::ContentError& e) {
      Log::Error(e.what());
      // The fallback is cached too, so later calls neither read the file again nor repeat the
      // error.
      c = fallback();
    }
  }
  return *c;
}

}  // namespace rb::game
