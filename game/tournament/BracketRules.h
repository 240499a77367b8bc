// The knock-out bracket's pure rules, apart from the components so that tests can call them directly.
#pragma once

#include <string>
#include <vector>

#include "game/tournament/Matches.h"
#include "game/tournament/TournamentAiList.h"

namespace rb::game::bracket {

// Competitors of a tournament with `numberOfMatches` stages, the player included: 1 doubled that many
// times (8 for 3 stages). Fewer than one stage counts as none.
int CompetitorCount(int numberOfMatches);

// A stage's match name by the stages still to be played: 2 "Semi Final", 1 "Final", else "Match".
std::string MatchNameFor(int numberOfMatches);

// The bracket heading's number of matches for a stage of `opponents` opponents and the player.
inline int MatchesInStage(int opponents) { return (opponents + 1) / 2; }

// The pairings of a stage: the player against opponents[0], then opponents[1] with [2], [3] with [4],
// and so on; an opponent left without a partner at the end is not paired. All carry the stage's name.
std::vector<Matches> PairStage(const std::string& playerName, const std::vector<TournamentAi>& opponents,
                               int numberOfMatches);

}  // namespace rb::game::bracket
