// Matches: one pairing of a tournament stage as the bracket screen shows it. In match 0 the first
// competitor is always the player.
#pragma once

#include <string>

#include "engine/core/Core.h"

namespace rb::game {

struct Matches {
  std::string matchName;        // "Match", "Semi Final" or "Final"
  std::string First_Obj_name;   // the first competitor
  std::string Second_Obj_name;  // the second competitor

  // The winner of a match nobody fights: either name with probability one half (a draw from {1, 2},
  // 1 choosing the first).
  std::string ReturnRandomPlayer() const;

  void reflect(Reflector& r) {
    r("matchName", matchName);
    r("First_Obj_name", First_Obj_name);
    r("Second_Obj_name", Second_Obj_name);
  }
};

}  // namespace rb::game
