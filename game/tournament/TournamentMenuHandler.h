// TournamentMenuHandler: the tournament menu of the menu scene (the main menu's TournamentPanel). The
// tournaments stand on a slide carousel; Play selects the one in front (stored under
// SelectedTournamentKey) and shows its detail panel with the reward, Join goes on to the garage's car
// selection, Back closes the menu. A cup is open once the cup before it has been won
// (UnlockedTournamentKey, written by the battle; the first cup is always open): the lock icons show it,
// and choosing a locked cup says which cup unlocks it instead of opening its details.
//
//   if (auto* menu = TournamentMenuHandler::instance.get()) menu->Select_Tournament(1);
#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/tournament/TournamentsDetails.h"

namespace rb::game {

class TournamentMenuHandler : public Component {
  RB_COMPONENT(TournamentMenuHandler)
 public:
  inline static Ref<TournamentMenuHandler> instance;
  Ref<Button> PlayBtn;
  Ref<Text> Coins;
  Ref<GameObject> TournamentDetailPanel;
  std::vector<Ref<GameObject>> TournamentsBtn;  // one per tournament; named like its slide
  std::vector<TournamentsDetails> tournamentsDetails;
  Ref<GameObject> slidesParent;  // the carousel; its last child is the slide in front
  int lockIndex = 0;             // child index of the lock icon in each tournament button
  Ref<Button> joinBtn;
  Ref<Button> backBtn;
  std::vector<std::string> tournamentNames;  // one per cup, for the lock message
  inline static int Tournament_No = 0;
  int unlocked = 0;
  int lockedlevel = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  void Select_Tournament(int number);
  void ShowDetailsPanel(int index);
  void HidePreviousPanels();
  void GameStart();
  void SetSelectedSlideIndex();
  std::string CheckForSelectedArenaNname() const;
  void OnBackBtnCLick();
  void JoinGame();

  bool IsLocked(int number) const;
  // Why a locked cup cannot be played: the cup whose win unlocks it.
  std::string LockMessage(int number) const;

  void reflect(Reflector& r) override {
    r("instance", instance);
    r("PlayBtn", PlayBtn);
    r("Coins", Coins);
    r("TournamentDetailPanel", TournamentDetailPanel);
    r("TournamentsBtn", TournamentsBtn);
    r("tournamentsDetails", tournamentsDetails);
    r("slidesParent", slidesParent);
    r("lockIndex", lockIndex);
    r("joinBtn", joinBtn);
    r("backBtn", backBtn);
    r("Tournament_No", Tournament_No);
    r("unlocked", unlocked);
    r("lockedlevel", lockedlevel);
    r("tournamentNames", tournamentNames);
  }

 private:
  int coinsValue_ = -1;
  std::string coinsShown_;
};

}  // namespace rb::game
