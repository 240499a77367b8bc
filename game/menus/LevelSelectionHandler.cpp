/*
 * Runs level choice, purchase and start from three stored values: the coins, the highest open
 * level and the selected level. Start binds the buttons, clamps the stored progress into unlocked
 * and selects that level. Select_Level then sorts each choice: an open level is written to
 * SelectedLevelKey, a locked one leads to the price panel or, with enough coins, to the unlock
 * alert, whose yes button runs buy_Level. lockedlevel and the static Level_No carry the choice
 * between these calls, and Update keeps the coin text and the lock icons current.
 */
#include "game/menus/LevelSelectionHandler.h"

#include "engine/prefs/PlayerPrefs.h"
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
void showButton(const Ref<Button>& b, bool on) {
  if (Button* btn = b.get()) btn->gameObject().SetActive(on);
}
void clickSound() {
  if (auto* mm = MainMenuController::instance.get()) mm->OnButtonClickSound();
}
}  // namespace

std::string LevelSelectionHandler::PriceMessage(int price) {
  return Concat("You need ", price, " coins to unlock this level, you can watch video to earn coins.");
}

std::string LevelSelectionHandler::FirstTimeMessage(int coins) {
  return Concat("Congrats! You have been awarded ", coins, " coins for playing it first time!");
}

void LevelSelectionHandler::Awake() { instance = this; }

void LevelSelectionHandler::Start() {
  if (Button* b = PlayBtn.get()) b->onClick.AddListener(Bind(this, &LevelSelectionHandler::GameStart));
  if (Button* b = cancelBtn.get())
    b->onClick.AddListener(Bind(this, &LevelSelectionHandler::OnCancelBtnClick));
  if (Button* b = watchBtn.get()) b->onClick.AddListener(Bind(this, &LevelSelectionHandler::OnWatchBtnClick));
  if (Button* b = noBtn.get()) b->onClick.AddListener(Bind(this, &LevelSelectionHandler::OnNoBtnClick));
  if (Button* b = yesBtn.get()) b->onClick.AddListener(Bind(this, &LevelSelectionHandler::buy_Level));
  if (Button* b = backBtn.get()) b->onClick.AddListener(Bind(this, &LevelSelectionHandler::OnBackBtnCLick));

  unlocked = GC::GetIntegerKeyValue(GC::CompletedLevelsKey);
  // A stored position past the end is cut to the last level: 12 with ten levels gives 9. With no
  // levels this gives -1, which the next check raises to 0; setLock and setHighlight ignore that
  // position.
  if (unlocked >= levelCount()) unlocked = levelCount() - 1;
  // A negative stored value (nothing writes one) would otherwise select no level at all.
  if (unlocked < 0) unlocked = 0;
  for (int i = 0; i <= unlocked; ++i) setLock(i, false);
  setHighlight(unlocked, true);
  if (levelCount() > 0) Select_Level(unlocked);
  // The method is looked up by name, so the string below has to match the entry in
  // RB_INVOKE_TABLE.
  if (GC::GetIntegerKeyValue(GC::FirstTimePlayedKey) == 0)
    Invoke("FirstTimeRewarding", kFirstTimeRewardDelay);
}

void LevelSelectionHandler::Update() {
  const int coins = GC::GetIntegerKeyValue(GC::CoinsKey);
  // coinsShown_ starts at -1, so a balance of 0 is drawn too, and it moves only when there is a
  // text to write to.
  if (Text* t = Coins.get(); t && coins != coinsShown_) {
    coinsShown_ = coins;
    t->text = ToString(coins);
  }
  // Repeated each frame, so buying level 4 also clears the locks of the levels skipped below it;
  // setLock touches an icon only when its state differs.
  for (int i = 0; i <= unlocked && i < levelCount(); ++i) setLock(i, false);
}

void LevelSelectionHandler::Select_Level(int L_No) {
  if (L_No < 0 || L_No >= levelCount()) {
    Log::Error("No level at position ", L_No);
    return;
  }
  Level_No = L_No;
  lockedlevel = L_No;
  if (L_No <= unlocked) {
    showButton(PlayBtn, true);
    setActive(LevelPricePanel, false);
    GC::SetIntegerKeyValue(GC::SelectedLevelKey, L_No);
  } else {
    const int c = GC::GetIntegerKeyValue(GC::CoinsKey);
    // A level without an entry in LevelsPrice costs 0, so any balance from 0 up takes the alert
    // branch.
    const int price = priceOf(L_No);
    if (c < price) {
      if (Text* t = UnlockPricetext.get()) t->text = PriceMessage(price);
      setActive(LevelPricePanel, true);
      showButton(PlayBtn, false);
    } else {
      setActive(unlockAlertPanel, true);
    }
  }
  // Clears every frame first instead of tracking the previous choice, so only the one at L_No
  // stays lit.
  for (int i = 0; i < levelCount(); ++i) setHighlight(i, false);
  setHighlight(L_No, true);
  PlaySound(SoundType::btn_click);
}

void LevelSelectionHandler::buy_Level() {
  if (lockedlevel != Level_No) return;
  if (lockedlevel < 0 || lockedlevel >= levelCount()) return;
  // Read again instead of relying on the check in Select_Level, since the balance can change while
  // the alert is open. With 500 coins and a price of 300 for level 4, the batch stores 200 coins
  // and level 4.
  const int c = GC::GetIntegerKeyValue(GC::CoinsKey);
  const int price = priceOf(lockedlevel);
  if (c < price) return;
  {
    // One commit: a kill between the two writes would keep the coins spent on a level still locked.
    auto batch = PlayerPrefs::BeginBatch();
    GC::SetIntegerKeyValue(GC::CoinsKey, c - price);
    GC::SetIntegerKeyValue(GC::CompletedLevelsKey, lockedlevel);
  }
  setLock(Level_No, false);
  if (Text* t = Coins.get()) {
    // Recorded together with the text, so Update sees no change and does not draw the same balance
    // again.
    coinsShown_ = c - price;
    t->text = ToString(coinsShown_);
  }
  setActive(unlockAlertPanel, false);
  showButton(PlayBtn, true);
  unlocked = GC::GetIntegerKeyValue(GC::CompletedLevelsKey);
}

void LevelSelectionHandler::GameStart() {
  if (auto* mm = MainMenuController::instance.get()) {
    mm->OnButtonClickSound();
    mm->ShowLoadingScreen();
  }
}

void LevelSelectionHandler::OnNoBtnClick() {
  setActive(unlockAlertPanel, false);
  clickSound();
}

void LevelSelectionHandler::OnCancelBtnClick() {
  setActive(LevelPricePanel, false);
  clickSound();
}

void LevelSelectionHandler::OnWatchBtnClick() {
  setActive(LevelPricePanel, false);
  clickSound();
}

void LevelSelectionHandler::OnBackBtnCLick() {
  if (auto* mm = MainMenuController::instance.get()) {
    mm->OnButtonClickSound();
    setActive(mm->LevelSelectionPanel, false);
  }
}

void LevelSelectionHandler::FirstTimeRewarding() {
  GrantFirstTimeReward(firstTimeReward);
  if (auto* mm = MainMenuController::instance.get()) mm->ShowMsgPanel(FirstTimeMessage(firstTimeReward));
}

void LevelSelectionHandler::SetCoins(int val) { AddCoins(val); }

int LevelSelectionHandler::priceOf(int level) const {
  return level >= 0 && level < static_cast<int>(LevelsPrice.size()) ? LevelsPrice[static_cast<size_t>(level)]
                                                                    : 0;
}

// The icon is found as child number lockIndex of the level's button, so reordering those children
// in the scene changes what gets hidden. A missing button or child is skipped.
void LevelSelectionHandler::setLock(int level, bool shown) {
  if (level < 0 || level >= levelCount()) return;
  GameObject* b = LevelsBtn[static_cast<size_t>(level)].get();
  if (!b || lockIndex < 0 || lockIndex >= b->transform().childCount()) return;
  GameObject& lock = b->transform().GetChild(lockIndex)->gameObject();
  if (lock.activeSelf() != shown) lock.SetActive(shown);
}

void LevelSelectionHandler::setHighlight(int level, bool shown) {
  if (level < 0 || level >= levelCount()) return;
  GameObject* b = LevelsBtn[static_cast<size_t>(level)].get();
  if (!b || HighlightIndex < 0 || HighlightIndex >= b->transform().childCount()) return;
  b->transform().GetChild(HighlightIndex)->gameObject().SetActive(shown);
}

void LevelSelectionHandler::reflect(Reflector& r) {
  r("LevelSelection", LevelSelection);
  r("PlayBtn", PlayBtn);
  r("LoadingPanel", LoadingPanel);
  r("Coins", Coins);
  r("IsLoading", IsLoading);
  r("LevelsBtn", LevelsBtn);
  r("LevelsPrice", LevelsPrice);
  r("lockIndex", lockIndex);
  r("HighlightIndex", HighlightIndex);
  r("LevelPricePanel", LevelPricePanel);
  r("cancelBtn", cancelBtn);
  r("watchBtn", watchBtn);
  r("unlockAlertPanel", unlockAlertPanel);
  r("noBtn", noBtn);
  r("yesBtn", yesBtn);
  r("UnlockPricetext", UnlockPricetext);
  r("backBtn", backBtn);
  r("Level_No", Level_No);
  r("unlocked", unlocked);
  r("lockedlevel", lockedlevel);
  r("firstTimeReward", firstTimeReward);
}

}  // namespace rb::game
