// GameModeController: a mode or arena-level object of the battle scene. It says which GameMode it
// serves, holds the objective text shown before the first battle and an optional intro cut scene, and,
// being a population, its own layout. The tournament mode object also holds one objective object per
// tournament (TournamentsList) and plays the selected one.
#pragma once

#include <string>
#include <vector>

#include "game/Types.h"
#include "game/battle/GenericGamePlayClass.h"
#include "game/battle/ObjecttiveController.h"

namespace rb::game {

class GameModeController : public GenericGamePlayClass {
  RB_COMPONENT(GameModeController)
 public:
  GameMode gameMode = GameMode::none;
  std::string objectString;                      // the objective panel's text
  Ref<GameObject> IntroCutSceneObj;              // optional
  std::vector<Ref<GameObject>> TournamentsList;  // tournament mode: one objective object per tournament
  std::vector<std::string> TournamentsDescription;
  int currentTournament = 0;
  Ref<ObjecttiveController> currentObjectiveController;

  void Init();
  void DisableAllObjectives();
  void EnableNextObject();
  void ObjectiveComplete();
  void CheckForObjectives();
  void ShowEachObjectiveText();
  void ShowPanel();
  std::string LoadDescription() const;

  void reflect(Reflector& r) override;
  RB_INVOKE_TABLE(GameModeController, GenericGamePlayClass, RB_METHOD(GameModeController, ShowPanel))
};

}  // namespace rb::game
