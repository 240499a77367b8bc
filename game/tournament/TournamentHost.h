// TournamentHost: what the bracket, its screen and the challenge's versus screen ask of the match they
// belong to: the player's car, the bracket screen, and the next step of the match (the countdown after
// the versus screen, the bracket's first or next match, the level once the final is won). The match
// controller implements it; the battle scene's builder hands it to each of them (SetHost), so none of
// them reaches for the match controller's singleton.
//
//   if (TournamentHost* host = host_.get()) host->BracketWon();
#pragma once

#include "engine/core/Core.h"
#include "game/PortRef.h"

namespace rb::game {

class TournamentUiController;

class TournamentHost {
 public:
  virtual GameObject* PlayerCar() const = 0;
  virtual TournamentUiController* BracketScreen() const = 0;
  // The versus screen of a challenge has shown both sides: the countdown begins.
  virtual void VersusShown() = 0;
  // The bracket screen's start (the first match) and continue (the next one) buttons.
  virtual void StartBracket() = 0;
  virtual void ContinueBracket() = 0;
  // The player won the final: the level completes.
  virtual void BracketWon() = 0;

 protected:
  ~TournamentHost() = default;
};

using TournamentHostRef = PortRef<TournamentHost>;

}  // namespace rb::game
