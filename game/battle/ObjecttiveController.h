// ObjecttiveController: the population of one tournament's objective object. Its TournamentController
// (on the same object) runs the bracket and says which stage is being fought.
#pragma once

#include "game/battle/GenericGamePlayClass.h"
#include "game/tournament/TournamentController.h"

namespace rb::game {

class ObjecttiveController : public GenericGamePlayClass {
  RB_COMPONENT(ObjecttiveController)
 public:
  Ref<TournamentController> currentTournamentController;

  void Init();

  void reflect(Reflector& r) override {
    GenericGamePlayClass::reflect(r);
    r("currentTournamentController", currentTournamentController);
  }
};

}  // namespace rb::game
