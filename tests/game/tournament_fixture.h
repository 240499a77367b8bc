// The tournament tests' fixture: the real "GamePlay" scene in the tournament mode with a stored cup and
// player name, and helpers to read the bracket (its controller, the bracket screen's entries), to win
// or lose a stage's fight the way the registry sees it, and to play a stage through the real start
// sequence.
#pragma once

#include <string>
#include <vector>

#include "battle_fixture.h"
#include "game/cars/AIManager.h"
#include "game/tournament/TournamentController.h"
#include "game/tournament/TournamentUiController.h"
#include "game/tournament/TournamentUiMatchPrefab.h"

namespace rb::game::test {

struct EntryView {
  std::string match, first, second;
  SpritePtr firstFlag, secondFlag;
  bool marked = false;
};

class TournamentTest : public BattleTest {
 protected:
  static constexpr const char* kPlayer = "Viper";

  // The battle of cup `index` as the menus leave it; the bracket is drawn on the first frame.
  void LoadTournament(int index) {
    SetStr(GC::UserNameKey, kPlayer);
    LoadBattle(2, 1, index);
    Frames(1);
  }
  // The bracket of the cup in play (the objective object the match controller switched on).
  static TournamentController& Tc() {
    GameModeController& mode = *Gc().currentModeController;
    const int t = Gc().currentLevel;
    return *mode.TournamentsList[static_cast<size_t>(t)]->GetComponent<TournamentController>();
  }
  static TournamentUiController& Screen() { return *Gc().tournamentUiController; }
  static bool ScreenShown() { return Active("TournamentUiController"); }

  static std::vector<EntryView> Entries() {
    std::vector<EntryView> out;
    for (GameObject* g : Screen().Entries()) {
      auto* e = g->GetComponent<TournamentUiMatchPrefab>();
      EntryView v;
      v.match = e->matchTxt->text;
      v.first = e->P1_nameText->text;
      v.second = e->P2_nameText->text;
      v.firstFlag = e->P1_flag->sprite;
      v.secondFlag = e->P2_flag->sprite;
      Transform* mark = g->transform().Find("PlayerMark");
      v.marked = mark && mark->gameObject().activeSelf();
      out.push_back(v);
    }
    return out;
  }
  static std::string Heading() { return Screen().headingTxt->text; }
  static std::vector<std::string> Names(const std::vector<TournamentAi>& list) {
    std::vector<std::string> out;
    for (const auto& ai : list) out.push_back(ai._name);
    return out;
  }

  HealthManager& PlayerHealth() { return *Player()->GetComponent<HealthManager>(); }
  // The opponents now in the arena.
  static std::vector<AI_Controller*> Opponents() { return FindObjectsOfType<AI_Controller>(); }
  // The player's bumper finishes every opponent; the registry reports the win a second later.
  void WinFight() {
    for (AI_Controller* car : Opponents()) {
      auto* h = car->GetComponent<HealthManager>();
      h->UpdateHealth(HealthType::Damage, h->health + 1000, AttackerType::Player);
    }
    GameSeconds(1.1);
  }
  // The bracket screen's button, then the start sequence up to the release of the cars.
  double FightNextStage() {
    Click("TournamentUiController/startBtn");
    const double at = Time::time();
    UntilGameTime(at + 13.1);
    return at;
  }
};

}  // namespace rb::game::test
