/*
 * Picks one of a pairing's two names by an even draw.
 */
#include "game/tournament/Matches.h"

namespace rb::game {

std::string Matches::ReturnRandomPlayer() const {
  return Random::RangeInclusive(1, 2) == 1 ? First_Obj_name : Second_Obj_name;
}

}  // namespace rb::game
