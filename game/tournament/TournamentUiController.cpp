// MINIMAL STUB by the battle engineer; owned by the tournament engineer from here on.
#include "game/tournament/TournamentUiController.h"

#include "game/battle/GameController.h"

namespace rb::game {

void TournamentUiController::OnEnable() { CheckForTOurnamentStatus(); }

void TournamentUiController::SetHeadingTxt(const std::string& text) {
  if (Text* t = headingTxt.get()) t->text = text;
}

void TournamentUiController::CheckForTOurnamentStatus() {
  Button* btn = startBtn.get();
  if (!btn) return;
  btn->onClick.RemoveAllListeners();
  if (!isInit) {
    isInit = true;
    btn->onClick.AddListener(Bind(this, &TournamentUiController::OnStartTournament));
  } else {
    btn->onClick.AddListener(Bind(this, &TournamentUiController::OnContinueTournament));
  }
}

void TournamentUiController::OnStartTournament() {
  if (GameController* gc = GameController::instance.get()) gc->InitLevel();
  gameObject().SetActive(false);
}

void TournamentUiController::OnContinueTournament() {
  if (GameController* gc = GameController::instance.get()) gc->ReSetPlayer();
  gameObject().SetActive(false);
}

}  // namespace rb::game
