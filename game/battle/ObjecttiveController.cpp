/*
 * Init looks up the sibling TournamentController, replacing any earlier reference, with null if
 * absent.
 */
#include "game/battle/ObjecttiveController.h"

namespace rb::game {

void ObjecttiveController::Init() { currentTournamentController = GetComponent<TournamentController>(); }

}  // namespace rb::game
