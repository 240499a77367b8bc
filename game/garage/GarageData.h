// The garage screen's own content from assets/data/garage.json: the turntable's speed, the icon and
// colour of each stat bar (matched by name to the stats of cars.json), the part panels' titles and
// the screen's texts. Cars, prices and part variants come from cars.json (CarsCatalog).
//
//   const GarageData& g = GarageData::Get();
//   const GarageData::Stat* s = g.stat("SPEED");   // icon and bar colour
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/Types.h"
#include "game/content/DataFile.h"

namespace rb::game {

struct GarageData {
  static constexpr const char* kFile = "assets/data/garage.json";

  struct Stat {
    std::string name;  // as in cars.json
    std::string icon;
    Color color;
  };
  struct Texts {
    std::string title, buy, select, fit, owned, fitted, upgrades, carLocked, sorryTitle, sorryMessage, ok;
  };

  int turntableSpeed = 50;  // degrees per second
  std::vector<Stat> stats;
  std::array<std::string, 4> partTitles;  // back bumper, front bumper, engine, wheels
  Texts texts;

  const Stat* stat(const std::string& name) const;
  const std::string& partTitle(ItemType type) const;

  // Loaded and checked on first use (start-up validation has checked it before).
  static const GarageData& Get();
  // Reads and checks kFile (or a file's text) against the cars of cars.json; throws
  // content::ContentError naming the field at fault.
  static GarageData Load();
  static GarageData Parse(const content::DataFile& file);
};

namespace content {
// Registers the check of garage.json with the start-up validation.
void RegisterGarageContent();
}  // namespace content

}  // namespace rb::game
