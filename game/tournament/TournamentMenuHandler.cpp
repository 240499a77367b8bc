/*
 * Runs the tournament menu on one index per cup, compared with unlocked to tell open cups from
 * locked ones. Start binds the buttons, reads the stored progress and takes the locks off the open
 * cups. Play looks up the front slide's name and passes its index to Select_Tournament, the same
 * entry a click on a slide uses; that stores the choice and opens the detail page. Join then works
 * from the static Tournament_No, and Update keeps the coin label in step with the stored balance.
 */
#include "game/tournament/TournamentMenuHandler.h"

#include "game/hud/PlaySound.h"
#include "game/menus/MainMenuController.h"
#include "game/state/GameConfiguration.h"

namespace rb::game {

namespace {
using GC = GameConfiguration;
}

void TournamentMenuHandler::Awake() { instance = this; }

void TournamentMenuHandler::Start() {
  if (Button* b = PlayBtn.get()) b->onClick.AddListener(Bind(this, &TournamentMenuHandler::GameStart));
  if (Button* b = backBtn.get()) b->onClick.AddListener(Bind(this, &TournamentMenuHandler::OnBackBtnCLick));
  if (Button* b = joinBtn.get()) b->onClick.AddListener(Bind(this, &TournamentMenuHandler::JoinGame));

  unlocked = GC::GetIntegerKeyValue(GC::UnlockedTournamentKey);
  const int buttons = static_cast<int>(TournamentsBtn.size());
  // Progress may run past the last cup: a stored 3 with 3 cups becomes 2. Without any cups it ends
  // below 0 and the loop is skipped.
  if (unlocked >= buttons) unlocked = buttons - 1;
  // The first cup is always open (a negative number can only come from a damaged store).
  if (unlocked < 0 && buttons > 0) unlocked = 0;
  if (unlocked >= 0) {
    for (int i = 0; i <= unlocked; ++i) {
      GameObject* btn = TournamentsBtn[static_cast<size_t>(i)].get();
      // The lock is looked up by position, so the index is checked against the slide's own
      // children first.
      Transform* lock = btn && lockIndex >= 0 && lockIndex < btn->transform().childCount()
                            ? btn->transform().GetChild(lockIndex)
                            : nullptr;
      if (lock) lock->gameObject().SetActive(false);
    }
  }
}

void TournamentMenuHandler::Update() {
  Text* t = Coins.get();
  if (!t) return;
  const int coins = GC::GetIntegerKeyValue(GC::CoinsKey);
  // The text is rebuilt only when the balance changed: the comparison is the per-frame work.
  if (coins != coinsValue_ || t->text != coinsShown_) {
    coinsValue_ = coins;
    coinsShown_ = ToString(coins);
    t->text = coinsShown_;
  }
}

bool TournamentMenuHandler::IsLocked(int number) const { return number > unlocked; }

// LockMessage(2) names cup 2 as locked and cup 1 as the one to win. An index without a name falls
// back to its number counted from 1, so index 2 reads "cup 3".
std::string TournamentMenuHandler::LockMessage(int number) const {
  auto name = [&](int i) {
    return i >= 0 && i < static_cast<int>(tournamentNames.size()) ? tournamentNames[static_cast<size_t>(i)]
                                                                  : Concat("cup ", i + 1);
  };
  return Concat(name(number), " is locked. Win the ", name(number - 1), " to unlock it!");
}

void TournamentMenuHandler::Select_Tournament(int number) {
  // A locked cup leaves the earlier selection and the stored key as they were.
  if (IsLocked(number)) {
    if (MainMenuController* mm = MainMenuController::instance.get()) mm->ShowMsgPanel(LockMessage(number));
    return;
  }
  Tournament_No = number;
  lockedlevel = number;
  if (Button* b = PlayBtn.get()) b->gameObject().SetActive(true);
  GC::SetIntegerKeyValue(GC::SelectedTournamentKey, number);
  ShowDetailsPanel(number);
  PlaySound(SoundType::btn_click);
}

void TournamentMenuHandler::ShowDetailsPanel(int index) {
  if (GameObject* panel = TournamentDetailPanel.get()) panel->SetActive(true);
  if (index < 0 || index >= static_cast<int>(tournamentsDetails.size())) {
    Log::Error("No details for tournament ", index);
    HidePreviousPanels();
    return;
  }
  TournamentsDetails& d = tournamentsDetails[static_cast<size_t>(index)];
  if (Text* t = d.rewardsTxt.get()) t->text = ToString(d.tournamentRewards);
  // This hides the chosen cup's page too, so showing that page has to come last.
  HidePreviousPanels();
  if (GameObject* panel = d.tournamentDetailsPanel.get()) panel->SetActive(true);
}

void TournamentMenuHandler::HidePreviousPanels() {
  for (TournamentsDetails& d : tournamentsDetails)
    if (GameObject* panel = d.tournamentDetailsPanel.get()) panel->SetActive(false);
}

void TournamentMenuHandler::GameStart() {
  MainMenuController* mm = MainMenuController::instance.get();
  if (!mm) return;
  SetSelectedSlideIndex();
  mm->OnButtonClickSound();
}

// Returns an empty name when there is no carousel or it has no slides.
std::string TournamentMenuHandler::CheckForSelectedArenaNname() const {
  GameObject* parent = slidesParent.get();
  if (!parent || parent->transform().childCount() == 0) return {};
  return parent->transform().GetChild(parent->transform().childCount() - 1)->gameObject().name;
}

void TournamentMenuHandler::SetSelectedSlideIndex() {
  const std::string name = CheckForSelectedArenaNname();
  Log::Info("Got Selected Name : ", name);
  // The position in TournamentsBtn is the cup's index; the carousel's child order changes as
  // slides come to the front and cannot serve as one.
  for (size_t i = 0; i < TournamentsBtn.size(); ++i) {
    GameObject* btn = TournamentsBtn[i].get();
    if (btn && btn->name == name) {
      Log::Info(btn->name);
      Select_Tournament(static_cast<int>(i));
    }
  }
}

void TournamentMenuHandler::OnBackBtnCLick() {
  MainMenuController* mm = MainMenuController::instance.get();
  if (!mm) return;
  mm->OnButtonClickSound();
  gameObject().SetActive(false);
}

void TournamentMenuHandler::JoinGame() {
  MainMenuController* mm = MainMenuController::instance.get();
  if (!mm) return;
  // Tournament_No is static and can outlast this menu object, so it is tested again against the
  // current unlocked value.
  if (IsLocked(Tournament_No)) {
    mm->ShowMsgPanel(LockMessage(Tournament_No));
    return;
  }
  mm->OnButtonClickSound();
  mm->ShowItemSelectionPanel(true);
}

}  // namespace rb::game
