// The roster of named opponents with their flags, shared by the tournament bracket and the versus
// screen of the challenge: the "__TournamentAiList" data asset.
// DRAFT by the battle engineer; owned by the tournament engineer from here on.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Sprite.h"

namespace rb::game {

struct TournamentAi {
  std::string _name;
  SpritePtr _flag;

  void reflect(Reflector& r) {
    r("_name", _name);
    r("_flag", _flag);
  }
};

class TournamentAiList : public Asset {
 public:
  static constexpr const char* kAssetName = "__TournamentAiList";

  std::vector<TournamentAi> tournamentAis;
  std::vector<TournamentAi> RandomAIs;
};

}  // namespace rb::game
