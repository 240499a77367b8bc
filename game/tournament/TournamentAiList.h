// The roster of named opponents with their flags, shared by the tournament bracket and the versus
// screen of the challenge: the "__TournamentAiList" data asset, read from the roster of
// assets/data/tournaments.json and kept for the whole process.
//
//   auto roster = TournamentAiList::Shared();
//   roster->RandomizeIndexes();   // RandomAIs: the roster in a fresh random order
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Sprite.h"

namespace rb::game {

// One opponent: a display name (unique within the roster) and a country flag.
struct TournamentAi {
  std::string _name;
  SpritePtr _flag;

  void reflect(Reflector& r) {
    r("_name", _name);
    r("_flag", _flag);
  }
};

// The "__TournamentAiList" data asset (the C++ name drops the underscores the language reserves).
class TournamentAiList : public Asset {
 public:
  static constexpr const char* kAssetName = "__TournamentAiList";

  std::vector<TournamentAi> tournamentAis;  // the full roster
  std::vector<TournamentAi> RandomAIs;      // the roster in the order of the last RandomizeIndexes

  // RandomAIs = tournamentAis sorted by a fresh random 128-bit key per element: a uniformly random
  // permutation. The roster itself is left as it is.
  void RandomizeIndexes();

  // The process's asset, built from tournaments.json on first use (empty, with one error line, when
  // the file is unreadable: the start-up check stops the game before that can happen).
  static std::shared_ptr<TournamentAiList> Shared();
};

}  // namespace rb::game
