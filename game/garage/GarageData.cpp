/*
 * Turns the garage's JSON file into a GarageData record and checks it against the car catalogue on
 * the way. Get keeps one parsed copy for the screen builders, while the registered validator runs
 * Load and drops the result, so it checks the file without filling that copy. The lookups by stat
 * name and part kind then read the finished record.
 */
#include "game/garage/GarageData.h"

#include <set>

#include "game/content/CarsCatalog.h"
#include "game/content/DataFile.h"

namespace rb::game {

namespace {
using content::Node;

// Entry k fills partTitles[k], which partTitle finds through kPartKindOrder, so both lists must
// keep the same order.
constexpr std::array<const char*, 4> kPartKeys{"backBumpers", "frontBumpers", "engines", "wheels"};

std::string text(const Node& texts, const char* key) { return texts[key].asNonEmptyString(); }
}  // namespace

GarageData GarageData::Load() { return Parse(content::DataFile::Load(kFile)); }

GarageData GarageData::Parse(const content::DataFile& file) {
  const Node root = file.root();
  GarageData g;
  g.turntableSpeed = root["turntableSpeed"].asInt(0, 720);

  const Node stats = root["stats"];
  std::set<std::string> names;
  for (size_t i = 0; i < stats.size(); ++i) {
    Stat s;
    s.name = stats[i]["name"].asNonEmptyString();
    // The insert reports false for a name already in the set, which would leave the second entry
    // unreachable through stat().
    if (!names.insert(s.name).second) stats[i]["name"].fail("a stat name listed once");
    s.icon = stats[i]["icon"].asAssetPath();
    s.color = stats[i]["color"].asColor();
    g.stats.push_back(std::move(s));
  }
  // Every bar the cars show needs its icon and colour here.
  const CarsCatalog& cars = CarsCatalog::Get();
  // Only the first car's stats are compared, the same list the garage builds its bars from.
  if (!cars.playerCars.empty())
    for (const auto& cs : cars.playerCars.front().stats)
      if (!names.count(cs.name))
        stats.fail("an entry for the stat \"" + cs.name + "\" of " + CarsCatalog::kFile);

  const Node parts = root["parts"];
  for (size_t k = 0; k < kPartKeys.size(); ++k)
    g.partTitles[k] = parts[kPartKeys[k]]["title"].asNonEmptyString();

  const Node t = root["texts"];
  // Filled by position, so the order here must follow the members of Texts.
  g.texts = {text(t, "title"),      text(t, "buy"),          text(t, "select"),   text(t, "fit"),
             text(t, "owned"),      text(t, "fitted"),       text(t, "upgrades"), text(t, "carLocked"),
             text(t, "sorryTitle"), text(t, "sorryMessage"), text(t, "ok")};
  return g;
}

const GarageData& GarageData::Get() {
  // Parsed once, on the first call; if Load throws, nothing is kept and the next call tries again.
  static const GarageData data = Load();
  return data;
}

// The result points into the stats list, or is null when no entry has exactly this name.
const GarageData::Stat* GarageData::stat(const std::string& name) const {
  for (const auto& s : stats)
    if (s.name == name) return &s;
  return nullptr;
}

const std::string& GarageData::partTitle(ItemType type) const {
  for (size_t k = 0; k < kPartKindOrder.size(); ++k)
    if (kPartKindOrder[k] == type) return partTitles[k];
  return partTitles[0];
}

namespace content {
void RegisterGarageContent() {
  RegisterValidator("garage", [] { GarageData::Load(); });
}
}  // namespace content

}  // namespace rb::game
