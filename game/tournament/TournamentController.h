// TournamentController: the knock-out bracket of one tournament, on its objective object in the battle
// scene. The player fights one match per stage; when it is won the stage advances until the final.
// MINIMAL STUB by the battle engineer (enough to play a tournament stage by stage); owned by the
// tournament engineer from here on.
#pragma once

#include <memory>

#include "engine/core/Core.h"
#include "game/tournament/TournamentAiList.h"

namespace rb::game {

class TournamentController : public Component {
  RB_COMPONENT(TournamentController)
 public:
  std::shared_ptr<TournamentAiList> tournamentAiListOBJ;
  float PercentageToAddForEachTournament = 50;
  int numberOfMatches = 3;  // stages still to be played, the current one included
  int currentMatch = 1;     // the stage being played, from 1

  void Start() override;
  // The player won the current stage's battle: the next stage, or the tournament's completion.
  void TournamentMatchCompleted();

  void reflect(Reflector& r) override {
    r("tournamentAiListOBJ", tournamentAiListOBJ);
    r("PercentageToAddForEachTournament", PercentageToAddForEachTournament);
    r("numberOfMatches", numberOfMatches);
    r("currentMatch", currentMatch);
  }
};

}  // namespace rb::game
