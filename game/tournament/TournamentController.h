// TournamentController: the knock-out bracket of one tournament, on its objective object in the battle
// scene. On its first frame it draws 2^numberOfMatches - 1 opponents from the roster in a random order,
// pairs them (the player always in match 0 against the first of them) and puts the pairings on the
// bracket screen. The player fights only match 0. When the registry reports the player's win
// (TournamentMatchCompleted), the other matches are decided by coin toss, the survivors are paired for
// the next stage with the player's health full again, and after the final the match controller
// completes the level and pays the tournament's prize.
//
//   tc.numberOfMatches = 3;   // stages "Match", "Semi Final", "Final": 7 opponents
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/tournament/Matches.h"
#include "game/tournament/TournamentAiList.h"
#include "game/tournament/TournamentHost.h"

namespace rb::game {

class TournamentController : public Component {
  RB_COMPONENT(TournamentController)
 public:
  std::shared_ptr<TournamentAiList> tournamentAiListOBJ;
  float PercentageToAddForEachTournament = 50;  // per stage, strengthens the opponents
  int numberOfMatches = 3;                      // stages still to be played, the current one included
  int currentMatch = 1;                         // the stage being played, from 1
  std::vector<TournamentAi> AisArray;           // the drawn opponents
  std::vector<TournamentAi> AisList;            // the opponents still in, in bracket order
  std::vector<Matches> matches;                 // the current stage; element 0 is the player's
  std::vector<TournamentAi> NewAisList;         // the winners collected for the next stage
  std::vector<Matches> newMatches;              // cleared between stages; holds nothing else

  void Start() override;

  void Init();
  void AddRandomAIsToList();
  void CreatePairs();
  void SetMatchName(Matches& match) const;
  void RemoveMatches();
  // The drawn opponent of that name, or nullptr (with the error "Returning null").
  const TournamentAi* FindAiInList(const std::string& name) const;
  // The registry's report that the player has won the current stage's battle.
  void TournamentMatchCompleted();
  // The match this bracket belongs to (handed over by the scene's builder).
  template <class Host>
  void SetHost(Host& host) {
    host_.Set(host);
  }

  void reflect(Reflector& r) override {
    r("tournamentAiListOBJ", tournamentAiListOBJ);
    r("PercentageToAddForEachTournament", PercentageToAddForEachTournament);
    r("numberOfMatches", numberOfMatches);
    r("currentMatch", currentMatch);
    r("AisArray", AisArray);
    r("AisList", AisList);
    r("matches", matches);
    r("NewAisList", NewAisList);
    r("newMatches", newMatches);
  }

 private:
  TournamentHostRef host_;
};

}  // namespace rb::game
