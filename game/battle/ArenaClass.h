// ArenaClass: one arena of the battle scene's list of arenas. The menus store the arena's position
// under SelectedArenaKey; the battle looks the record up by that position.
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

struct ArenaClass {
  Ref<GameObject> _object;  // the arena's root in the battle scene; carries its mode controller
  int MaxScore = 0;         // after a won arena, a balance of at least this says a new arena can be bought
  bool haveNegativeMarking = false;
  int negativeScore = 10;

  void reflect(Reflector& r) {
    r("_object", _object);
    r("MaxScore", MaxScore);
    r("haveNegativeMarking", haveNegativeMarking);
    r("negativeScore", negativeScore);
  }
};

}  // namespace rb::game
