/*
 * Works out the size, match names and pairings of a knock-out stage from its arguments alone.
 */
#include "game/tournament/BracketRules.h"

namespace rb::game::bracket {

int CompetitorCount(int numberOfMatches) {
  int count = 1;
  for (int i = 0; i < numberOfMatches; ++i) count *= 2;
  return count;
}

std::string MatchNameFor(int numberOfMatches) {
  if (numberOfMatches == 2) return "Semi Final";
  if (numberOfMatches == 1) return "Final";
  return "Match";
}

std::vector<Matches> PairStage(const std::string& playerName, const std::vector<TournamentAi>& opponents,
                               int numberOfMatches) {
  std::vector<Matches> out;
  if (opponents.empty()) return out;
  const std::string name = MatchNameFor(numberOfMatches);
  out.push_back({name, playerName, opponents[0]._name});
  // Seven opponents give i = 1, 3 and 5, so four matches with the player's. Testing i + 1 keeps
  // the second index in range.
  for (size_t i = 1; i + 1 < opponents.size(); i += 2)
    out.push_back({name, opponents[i]._name, opponents[i + 1]._name});
  return out;
}

}  // namespace rb::game::bracket
