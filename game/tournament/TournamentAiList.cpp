/*
 * Shuffles the opponent roster and fills the shared roster asset from the tournament content.
 */
#include "game/tournament/TournamentAiList.h"

#include <algorithm>
#include <utility>

#include "game/menus/FlagsList.h"
#include "game/tournament/TournamentContent.h"

namespace rb::game {

void TournamentAiList::RandomizeIndexes() {
  std::vector<std::pair<Random::Key, size_t>> keyed;
  keyed.reserve(tournamentAis.size());
  // Sorting pairs of key and index leaves the roster untouched, and the index would settle the
  // order if two keys were equal.
  for (size_t i = 0; i < tournamentAis.size(); ++i) keyed.emplace_back(Random::Key128(), i);
  std::sort(keyed.begin(), keyed.end());
  RandomAIs.clear();
  RandomAIs.reserve(keyed.size());
  for (const auto& [key, index] : keyed) RandomAIs.push_back(tournamentAis[index]);
}

std::shared_ptr<TournamentAiList> TournamentAiList::Shared() {
  auto list = DataAssets::GetOrCreate<TournamentAiList>(kAssetName);
  // Filling only an empty list keeps later calls from adding the roster twice.
  if (list->tournamentAis.empty()) {
    const std::vector<SpritePtr> flags = FlagsList::Shared()->GetAllFlagsSprite();
    for (const RosterEntry& e : TournamentContent::Get().roster)
      list->tournamentAis.push_back({e.name, FlagSpriteAt(flags, e.flag)});
  }
  return list;
}

}  // namespace rb::game
