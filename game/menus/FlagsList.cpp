/*
 * Builds the flag list from the JSON file and hands out pictures by position. LoadFromData makes a
 * fresh list and throws on the first bad entry; Shared and Validate then copy its flags into the
 * one registered asset, Shared only while that asset is empty and with the error logged instead of
 * thrown.
 */
#include "game/menus/FlagsList.h"

#include "game/content/DataFile.h"

namespace rb::game {

std::vector<SpritePtr> FlagsList::GetAllFlagsSprite() const {
  std::vector<SpritePtr> out;
  out.reserve(countryFlags.size());
  for (const auto& f : countryFlags) out.push_back(f.flagSprite);
  return out;
}

const CountryFlag* FlagsList::GetSingleFlag(int _index) const {
  if (_index < 0 || _index >= static_cast<int>(countryFlags.size())) return nullptr;
  return &countryFlags[static_cast<size_t>(_index)];
}

std::shared_ptr<FlagsList> FlagsList::LoadFromData() {
  auto file = content::DataFile::Load(kFile);
  auto root = file.root();
  if (!root.isArray() || root.size() == 0) root.fail("a list of flags");
  auto list = std::make_shared<FlagsList>();
  // File order becomes list order, and the stored choice is a position, so moving an entry changes
  // the flag of existing players.
  for (size_t i = 0; i < root.size(); ++i) {
    auto entry = root[i];
    CountryFlag f;
    f.name = entry["name"].asNonEmptyString();
    f.flagSprite = Sprite::Load(entry["sprite"].asAssetPath());
    list->countryFlags.push_back(std::move(f));
  }
  return list;
}

// The asset is filled in place: components that already hold it see the flags too.
void FlagsList::Validate() {
  DataAssets::GetOrCreate<FlagsList>(kAssetName)->countryFlags = LoadFromData()->countryFlags;
}

std::shared_ptr<FlagsList> FlagsList::Shared() {
  auto list = DataAssets::GetOrCreate<FlagsList>(kAssetName);
  // A failed load leaves the list empty, so the next call tries the file again and logs again.
  if (list->countryFlags.empty()) {
    try {
      list->countryFlags = LoadFromData()->countryFlags;
    } catch (const content::ContentError& e) {
      Log::Error(e.what());
    }
  }
  return list;
}

SpritePtr FlagSpriteAt(const std::vector<SpritePtr>& sprites, int index) {
  if (index < 0 || index >= static_cast<int>(sprites.size())) return nullptr;
  return sprites[static_cast<size_t>(index)];
}

}  // namespace rb::game
