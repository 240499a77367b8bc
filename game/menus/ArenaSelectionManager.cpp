/*
 * Draws the arena panel from the stored keys and turns a click on an arena into either a battle or
 * a price message. Awake binds the buttons and runs Initialize, and OnEnable redraws the balance
 * and the locks; both end in UpdateCoins and UnlockCompletedArenas, which copy the stored values
 * into currentCoins and currArenasCompleted. Decisions do not rest on those copies: isArenaLocked
 * and ArenaClicked read the keys again. Arenas, ArenaLocks and arenaPrices are matched by
 * position, and Arenas sets the count.
 */
#include "game/menus/ArenaSelectionManager.h"

#include "game/hud/PlaySound.h"
#include "game/menus/MainMenuController.h"
#include "game/state/Coins.h"
#include "game/state/GameConfiguration.h"

namespace rb::game {

namespace {
using GC = GameConfiguration;

void setActive(const Ref<GameObject>& g, bool on) {
  if (GameObject* o = g.get()) o->SetActive(on);
}
void enableButton(const Ref<GameObject>& g) {
  if (GameObject* o = g.get())
    if (auto* b = o->GetComponent<Button>()) b->interactable = true;
}
}  // namespace

std::string ArenaSelectionManager::FirstTimeMessage(int coins) {
  return Concat("Congrats! You have been awarded ", coins, " coins for playing it first time!");
}

void ArenaSelectionManager::Awake() {
  instance = this;
  if (Button* b = backBtn.get()) b->onClick.AddListener(Bind(this, &ArenaSelectionManager::OnBackBtnCLick));
  if (Button* b = watchBtn.get()) b->onClick.AddListener(Bind(this, &ArenaSelectionManager::OnWatchBtnClick));
  if (Button* b = cancelBtn.get())
    b->onClick.AddListener(Bind(this, &ArenaSelectionManager::OnCancelBtnClick));
  // Each Awake drops the stored choice back to arena 0, which is always open; ArenaClicked
  // replaces it once an open arena is picked.
  GC::SetIntegerKeyValue(GC::SelectedArenaKey, 0);
  Initialize();
  // Initialize starts its loop at 1, so arena 0 gets its button and hidden lock here. Either list
  // may be empty, hence two separate checks.
  if (!Arenas.empty()) enableButton(Arenas[0]);
  if (!ArenaLocks.empty()) setActive(ArenaLocks[0], false);
}

void ArenaSelectionManager::OnEnable() {
  // An arena bought in the arena selection, coins paid elsewhere: the panel shows the store as it is now.
  UpdateCoins();
  UnlockCompletedArenas();
}

std::string ArenaSelectionManager::LockedMessage(int price, int coins) {
  // A balance equal to the price is enough: at price 300, 300 coins lead straight to PLAY, 299 to
  // the video.
  if (coins >= price)
    return Concat("This arena is locked. It costs ", price, " coins and you have ", coins,
                  ": unlock it with PLAY in the arena selection.");
  return Concat("This arena is locked. It costs ", price, " coins and you have ", coins,
                ". Watch a video to earn coins, then unlock it with PLAY in the arena selection.");
}

void ArenaSelectionManager::Initialize() {
  for (int a = 1; a < arenaCount(); ++a) {
    enableButton(Arenas[static_cast<size_t>(a)]);
    if (a < static_cast<int>(ArenaLocks.size())) setActive(ArenaLocks[static_cast<size_t>(a)], true);
  }
  if (GC::GetIntegerKeyValue(GC::FirstTimePlayedKey) == 0)
    Invoke("FirstTimeRewarding", kFirstTimeRewardDelay);
  UpdateCoins();
  UnlockCompletedArenas();
}

void ArenaSelectionManager::UpdateCoins() {
  currentCoins = GC::GetIntegerKeyValue(GC::CoinsKey);
  if (Text* t = coinsTxt.get()) t->text = ToString(currentCoins);
}

// Locked arenas keep a working button, because the click on one is what shows its price. With five
// arenas and a stored 2, the locks of arenas 0 to 2 are hidden and those of 3 and 4 shown.
void ArenaSelectionManager::UnlockCompletedArenas() {
  currArenasCompleted = GC::GetIntegerKeyValue(GC::CompletedArenaKey);
  for (int a = 0; a < arenaCount(); ++a) {
    enableButton(Arenas[static_cast<size_t>(a)]);
    if (a < static_cast<int>(ArenaLocks.size()))
      setActive(ArenaLocks[static_cast<size_t>(a)], isArenaLocked(a));
  }
}

// The grant comes before UpdateCoins, which would otherwise redraw the old balance.
void ArenaSelectionManager::FirstTimeRewarding() {
  GrantFirstTimeReward(firstTimeReward);
  if (auto* mm = MainMenuController::instance.get()) mm->ShowMsgPanel(FirstTimeMessage(firstTimeReward));
  UpdateCoins();
}

bool ArenaSelectionManager::isArenaLocked(int index) {
  currArenasCompleted = GC::GetIntegerKeyValue(GC::CompletedArenaKey);
  // The arena selection's reading: the stored number is the highest open arena, and arena 0 is always
  // open. (Read as a count, the arena just bought there would stay locked here.)
  return index != 0 && index > currArenasCompleted;
}

void ArenaSelectionManager::ArenaClicked(int val) {
  if (isArenaLocked(val)) {
    // An arena with no entry in arenaPrices is shown with price 0 instead of reading past the
    // list.
    const int price =
        val >= 0 && val < static_cast<int>(arenaPrices.size()) ? arenaPrices[static_cast<size_t>(val)] : 0;
    ShowVideoPanel(LockedMessage(price, GC::GetIntegerKeyValue(GC::CoinsKey)));
    return;
  }
  GC::SetIntegerKeyValue(GC::SelectedArenaKey, val);
  if (auto* mm = MainMenuController::instance.get()) {
    mm->OnButtonClickSound();
    mm->ShowLoadingScreen();
  }
}

void ArenaSelectionManager::ShowVideoPanel(const std::string& msg) {
  if (Text* t = msgTxt.get()) t->text = msg;
  setActive(WatchVideoPanel, true);
  PlaySound(SoundType::Popup_Panel);
}

void ArenaSelectionManager::OnWatchBtnClick() {
  setActive(WatchVideoPanel, false);
  if (auto* mm = MainMenuController::instance.get()) mm->OnButtonClickSound();
}

void ArenaSelectionManager::OnCancelBtnClick() {
  setActive(WatchVideoPanel, false);
  if (auto* mm = MainMenuController::instance.get()) mm->OnButtonClickSound();
}

void ArenaSelectionManager::OnBackBtnCLick() {
  if (auto* mm = MainMenuController::instance.get()) {
    mm->OnButtonClickSound();
    setActive(mm->LevelSelectionPanel, false);
  }
}

// Hands val to AddCoins instead of writing CoinsKey itself; UpdateCoins then reads the stored
// balance back, so the text follows the store and not val.
void ArenaSelectionManager::SetCoins(int val) {
  AddCoins(val);
  UpdateCoins();
}

void ArenaSelectionManager::CheckForRewardedVideo() {
  MainMenuController* mm = MainMenuController::instance.get();
  if (GC::GetIntegerKeyValue(GC::CompletedArenaKey) >= arenaCount()) {
    if (mm) mm->ShowMsgPanel("Rewarded video is not loaded! Please try again after few seconds!");
    return;
  }
  // The stored flag is spent here: a 1 opens the next arena and goes back to 0, so a second call
  // grants nothing. With a stored 1 in CompletedArenaKey, arena 2 opens, and Initialize redraws
  // its lock. Without a menu controller the flag stays set for a later call.
  if (GC::GetIntegerKeyValue(GC::GiveRewardKey) == 1 && mm) {
    mm->OnButtonClickSound();
    const int next = GC::GetIntegerKeyValue(GC::CompletedArenaKey) + 1;
    GC::SetIntegerKeyValue(GC::CompletedArenaKey, next);
    Log::Info(next);
    GC::SetIntegerKeyValue(GC::GiveRewardKey, 0);
    mm->ShowMsgPanel("Congrats! You have been rewarded!");
    Initialize();
  }
}

void ArenaSelectionManager::reflect(Reflector& r) {
  r("Arenas", Arenas);
  r("ArenaLocks", ArenaLocks);
  r("coinsForEachLevel", coinsForEachLevel);
  r("arenaPrices", arenaPrices);
  r("backBtn", backBtn);
  r("coinsTxt", coinsTxt);
  r("WatchVideoPanel", WatchVideoPanel);
  r("msgTxt", msgTxt);
  r("watchBtn", watchBtn);
  r("cancelBtn", cancelBtn);
  r("currentCoins", currentCoins);
  r("currArenasCompleted", currArenasCompleted);
  r("firstTimeReward", firstTimeReward);
}

}  // namespace rb::game
