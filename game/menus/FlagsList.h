// The flags asset: every country flag the player can choose, in list order. A flag is known by its
// position in the list (that position is what the store keeps under UserFlagKey). The asset lives for
// the whole process, registered with DataAssets as "__FlagsList"; the menus, the battle's match
// controller and the player car share it.
//
//   auto flags = FlagsList::Shared();                   // loads assets/data/flags.json once
//   std::vector<SpritePtr> sprites = flags->GetAllFlagsSprite();
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Sprite.h"

namespace rb::game {

struct CountryFlag {
  std::string name;
  SpritePtr flagSprite;

  void reflect(Reflector& r) {
    r("name", name);
    r("flagSprite", flagSprite);
  }
};

// The "__FlagsList" data asset (the C++ name drops the underscores that the language reserves).
class FlagsList : public Asset {
 public:
  static constexpr const char* kAssetName = "__FlagsList";
  static constexpr const char* kFile = "assets/data/flags.json";

  std::vector<CountryFlag> countryFlags;

  // A new array as long as countryFlags, element k the picture of flag k.
  std::vector<SpritePtr> GetAllFlagsSprite() const;
  // The record at _index, or nullptr when _index is not a position of the list.
  const CountryFlag* GetSingleFlag(int _index) const;

  // The process's asset, loaded from kFile on first use (an unreadable file gives an empty list and
  // one error line; the game's start-up validation stops before that can happen).
  static std::shared_ptr<FlagsList> Shared();
  // Reads and checks kFile; throws content::ContentError naming the field at fault.
  static std::shared_ptr<FlagsList> LoadFromData();
  static void Validate();
};

// The picture of the flag at `index`, or nullptr when the index is not in the list.
SpritePtr FlagSpriteAt(const std::vector<SpritePtr>& sprites, int index);

}  // namespace rb::game
