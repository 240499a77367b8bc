/*
 * Runs the arena screen: it finds which slide is in front, selects that arena, and either moves on
 * or sells it. Progress, balance and selection live in GameConfiguration keys, with unlocked as a
 * working copy of the highest open position. Select_Arena is the common path: OnEnable, the slide
 * lookup and a purchase all go through it, and it sets the levelClicked and isLevelUnlocked that
 * GameStart then decides on.
 */
#include "game/menus/ArenaSelectionHandler.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/hud/PlaySound.h"
#include "game/menus/MainMenuController.h"
#include "game/state/Coins.h"
#include "game/state/GameConfiguration.h"

namespace rb::game {

namespace {
using GC = GameConfiguration;
}

void ArenaSelectionHandler::Awake() { instance = this; }

void ArenaSelectionHandler::OnEnable() {
  unlocked = GC::GetIntegerKeyValue(GC::CompletedArenaKey);
  // The upper limit comes first because an empty list turns 0 into -1, which the next line lifts
  // back to 0. With 4 arenas, a stored 5 becomes 3.
  if (unlocked >= arenaCount()) unlocked = arenaCount() - 1;
  if (unlocked < 0) unlocked = 0;
  for (int i = 0; i <= unlocked; ++i) setLock(i, false);
  if (arenaCount() > 0) Select_Arena(unlocked);
}

void ArenaSelectionHandler::Start() {
  if (Button* b = PlayBtn.get()) b->onClick.AddListener(Bind(this, &ArenaSelectionHandler::GameStart));
  if (Button* b = backBtn.get()) b->onClick.AddListener(Bind(this, &ArenaSelectionHandler::OnBackBtnCLick));
}

void ArenaSelectionHandler::Update() {
  const int coins = GC::GetIntegerKeyValue(GC::CoinsKey);
  // The text is rewritten just when the balance changes; coinsShown_ starts at -1, so a balance of
  // 0 is still written the first time.
  if (Text* t = Coins.get(); t && coins != coinsShown_) {
    coinsShown_ = coins;
    t->text = ToString(coins);
  }
}

void ArenaSelectionHandler::Select_Arena(int L_No) {
  if (L_No < 0 || L_No >= arenaCount()) {
    Log::Error("No arena at position ", L_No);
    return;
  }
  // A locked arena is recorded too, since GameStart needs its position to look up the price. Just
  // an open one reaches SelectedArenaKey.
  Arena_No = L_No;
  levelClicked = L_No;
  if (L_No > unlocked) {
    isLevelUnlocked = false;
  } else {
    Log::Info("Unlocked value : ", unlocked);
    isLevelUnlocked = true;
    if (Button* b = PlayBtn.get()) b->gameObject().SetActive(true);
    GC::SetIntegerKeyValue(GC::SelectedArenaKey, L_No);
    setLock(levelClicked, false);
  }
  PlaySound(SoundType::btn_click);
}

std::string ArenaSelectionHandler::CheckForSelectedArenaNname() const {
  GameObject* parent = slidesParent.get();
  if (!parent || parent->transform().childCount() == 0) return {};
  // The last child is taken as the slide in front, so this depends on the order of the children
  // under slidesParent.
  return parent->transform().GetChild(parent->transform().childCount() - 1)->gameObject().name;
}

// Matches by object name because child order need not follow arena order. The loop does not stop
// at a match, so names must be unique; with no match the earlier selection stands.
void ArenaSelectionHandler::SetSelectedSlideIndex() {
  const std::string n = CheckForSelectedArenaNname();
  Log::Info("Got Selected Name : ", n);
  for (int i = 0; i < arenaCount(); ++i) {
    GameObject* a = ArenasBtn[static_cast<size_t>(i)].get();
    if (a && a->name == n) {
      Log::Info(a->name);
      Select_Arena(i);
    }
  }
}

void ArenaSelectionHandler::GameStart() {
  MainMenuController* mm = MainMenuController::instance.get();
  if (!mm) return;
  // Must come before the checks below, which read what it selects.
  SetSelectedSlideIndex();
  mm->OnButtonClickSound();
  if (isLevelUnlocked) {
    mm->ShowItemSelectionPanel(true);
    return;
  }
  // An arena without a price entry cannot be bought; the press ends here.
  if (levelClicked < 0 || levelClicked >= static_cast<int>(arenaPrices.size())) return;
  const int c = GC::GetIntegerKeyValue(GC::CoinsKey);
  const int p = arenaPrices[static_cast<size_t>(levelClicked)];
  if (c < p) {
    mm->ShowMsgPanel(LockedMessage(p, c));
    return;
  }
  {
    // One commit: the arena and its price are stored together or not at all.
    auto batch = PlayerPrefs::BeginBatch();
    // With unlocked 1, arena 3 in front, a price of 500 and 700 coins, this stores 3 and leaves
    // 200 coins; arena 2 opens along with it.
    GC::SetIntegerKeyValue(GC::CompletedArenaKey, levelClicked);
    unlocked = GC::GetIntegerKeyValue(GC::CompletedArenaKey);
    GC::SetIntegerKeyValue(GC::CoinsKey, c - p);
  }
  // Every arena up to the bought one is open now; the lock icons say so at once.
  for (int i = 0; i <= unlocked && i < arenaCount(); ++i) setLock(i, false);
  // Needs the new unlocked value: with the old one the arena would still count as locked and would
  // not be stored as selected.
  Select_Arena(levelClicked);
}

std::string ArenaSelectionHandler::LockedMessage(int price, int coins) {
  return Concat("Arena is locked! It costs ", price, " coins and you have ", coins,
                ". Win battles to earn the rest, then press PLAY again to unlock it.");
}

void ArenaSelectionHandler::OnBackBtnCLick() {
  if (auto* mm = MainMenuController::instance.get()) {
    mm->OnButtonClickSound();
    gameObject().SetActive(false);
  }
}

void ArenaSelectionHandler::SetCoins(int val) { AddCoins(val); }

// lockIndex is the lock icon's child position, the same in each arena object; a position out of
// range changes nothing.
void ArenaSelectionHandler::setLock(int arena, bool shown) {
  if (arena < 0 || arena >= arenaCount()) return;
  GameObject* a = ArenasBtn[static_cast<size_t>(arena)].get();
  if (!a || lockIndex < 0 || lockIndex >= a->transform().childCount()) return;
  a->transform().GetChild(lockIndex)->gameObject().SetActive(shown);
}

void ArenaSelectionHandler::reflect(Reflector& r) {
  r("ArenaSelection", ArenaSelection);
  r("PlayBtn", PlayBtn);
  r("LoadingPanel", LoadingPanel);
  r("Coins", Coins);
  r("IsLoading", IsLoading);
  r("ArenasBtn", ArenasBtn);
  r("slidesParent", slidesParent);
  r("lockIndex", lockIndex);
  r("arenaPrices", arenaPrices);
  r("backBtn", backBtn);
  r("purchaseArenaBtn", purchaseArenaBtn);
  r("Arena_No", Arena_No);
  r("unlocked", unlocked);
  r("levelClicked", levelClicked);
  r("isLevelUnlocked", isLevelUnlocked);
}

}  // namespace rb::game
