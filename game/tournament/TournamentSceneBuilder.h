// The tournament's and the challenge's parts of the battle scene, built from tournaments.json:
//   BuildTournamentObjectives  one objective object per tournament under the tournament mode object,
//                              each a population with its TournamentController, with the mode's
//                              objective text and descriptions and the match controller's prizes
//   BuildBracketScreen         the bracket screen "TournamentUiController" with its entry template
//   BuildVersusScreen          the challenge's versus screen "_1vs1ScreenPlanel", wired into the
//                              challenge mode's ChallengeModeController
// The battle scene's builder calls them; the population itself (layout, opponents, power-ups) is made
// by the builder's own function, passed in.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Core.h"
#include "game/content/ArenaContent.h"

namespace rb::game {

class GameController;
class GameModeController;
class ObjecttiveController;
class TournamentUiController;
class ChallengeModeController;

// Makes a population object `name` under `parent` from a population record.
using ObjectivePopulationBuilder = std::function<ObjecttiveController&(
    Transform& parent, const std::string& name, const PopulationSpec& desc)>;

void BuildTournamentObjectives(GameModeController& tournamentMode, GameController& gc,
                               const ObjectivePopulationBuilder& buildPopulation);
TournamentUiController& BuildBracketScreen(Scene& s);
GameObject& BuildVersusScreen(Scene& s, ChallengeModeController& versus);

}  // namespace rb::game
