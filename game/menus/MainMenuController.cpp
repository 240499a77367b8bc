/*
 * Drives the menu scene from button clicks to the start of the battle. Awake publishes `instance`,
 * fills the profile button from the stored name and flag and attaches the click handlers; after
 * that, control arrives through those listeners, through delayed Invoke calls or from components
 * that call in through `instance`. The click handlers mostly play the click sound and switch one
 * panel on or off. Leaving the menu goes through ShowLoadingScreen, which schedules LoadScene by
 * name.
 */
#include "game/menus/MainMenuController.h"

#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "game/ads/BrantelAds.h"
#include "game/ads/RewardedVideo.h"
#include "game/hud/PlaySound.h"
#include "game/social/ShareGame.h"
#include "game/state/Coins.h"
#include "game/state/GameConfiguration.h"

namespace rb::game {

namespace {
using GC = GameConfiguration;

// An empty Ref is skipped, so a panel the scene did not wire up turns the call into a no-op.
void setActive(const Ref<GameObject>& g, bool on) {
  if (GameObject* o = g.get()) o->SetActive(on);
}

// The listener holds a Ref and looks it up on each click, so it does nothing once that lookup
// yields null. The listener id is not kept: calling this twice for one button would run its
// handler twice per click.
template <class F>
void bind(const Ref<Button>& b, MainMenuController* self, F&& f) {
  if (Button* btn = b.get())
    btn->onClick.AddListener([ref = Ref<MainMenuController>(self), f = std::forward<F>(f)] {
      if (MainMenuController* mm = ref.get()) f(*mm);
    });
}
}  // namespace

// An amount of 200 gives "Congrats! You have been awarded 200 coins for playing first time!".
std::string MainMenuController::FirstTimeMessage(int coins) {
  return Concat("Congrats! You have been awarded ", coins, " coins for playing first time!");
}

void MainMenuController::Awake() {
  instance = this;
  // Has to run before the profile button is filled, because the flag lookup below reads
  // flagSprites. Without a flagsList, flagSprites keeps what it already held.
  if (flagsList) flagSprites = flagsList->GetAllFlagsSprite();
  if (Button* pb = profileBtn.get()) {
    if (auto* img = pb->GetComponent<Image>())
      if (SpritePtr flag = FlagSpriteAt(flagSprites, GC::GetIntegerKeyValue(GC::UserFlagKey)))
        img->sprite = flag;
    // The name label is expected on the button's first child; the count is checked so that
    // GetChild(0) is not asked of a button without children.
    if (pb->transform().childCount() > 0)
      if (auto* t = pb->transform().GetChild(0)->gameObject().GetComponent<Text>())
        t->text = GC::GetStringKeyValue(GC::UserNameKey);
  }
  bindButtons();
  // A stored 0 counts as the first run. The reward waits one second and is started by its name, so
  // FirstTimeRewarding has to stay in the header's RB_INVOKE_TABLE under the same spelling.
  if (GC::GetIntegerKeyValue(GC::FirstTimePlayedKey) == 0)
    Invoke("FirstTimeRewarding", kFirstTimeRewardDelay);
  // A one-shot request kept in the stored settings: 1 opens the item panel as the menu comes up,
  // and writing 0 back keeps the next visit from opening it again.
  if (GC::GetIntegerKeyValue(GC::GarageClicked) == 1) {
    setActive(ItemSelectionPanel, true);
    GC::SetIntegerKeyValue(GC::GarageClicked, 0);
  }
}

// msgOkBtn is not bound here, because ShowMsgPanel attaches its listener itself. Run this once per
// controller, since bind adds a listener on each call.
void MainMenuController::bindButtons() {
  // The closing buttons share one handler. Each listener passes its own button object, since
  // OnAllNoButtonClick works out which panel to hide from the button's place in the hierarchy.
  for (const Ref<Button>* no :
       {&privacyNoBtn, &rateNoBtn, &moreGameNoBtn, &settingCloseBtn, &exitNoBtn, &watchNoBtn})
    if (Button* b = no->get())
      bind(*no, this, [obj = Ref<GameObject>(&b->gameObject())](MainMenuController& mm) {
        if (GameObject* o = obj.get()) mm.OnAllNoButtonClick(*o);
      });
  bind(profileBtn, this, [](MainMenuController& mm) { mm.OnProfileBtnClick(); });
  bind(shareGameBtn, this, [](MainMenuController& mm) { mm.OnShareGameClick(); });
  bind(settingsBtn, this, [](MainMenuController& mm) { mm.OnSettingsBtnClick(); });
  // The menu's own link buttons open their page at once; the confirming panels are for other callers.
  bind(privacyBtn, this, [](MainMenuController& mm) { mm.OnPrivacyYesClick(); });
  bind(privacyYesBtn, this, [](MainMenuController& mm) { mm.OnPrivacyYesClick(); });
  bind(rateUsBtn, this, [](MainMenuController& mm) { mm.OnRateYesClick(); });
  bind(rateYesBtn, this, [](MainMenuController& mm) { mm.OnRateYesClick(); });
  bind(moreGamesBtn, this, [](MainMenuController& mm) { mm.OnMoreGamesYesClick(); });
  bind(moreGameYesBtn, this, [](MainMenuController& mm) { mm.OnMoreGamesYesClick(); });
  bind(exitBtn, this, [](MainMenuController& mm) { mm.OnExitBtnClick(); });
  bind(exitYesBtn, this, [](MainMenuController& mm) { mm.OnExitYesClick(); });
  bind(watchVideoBtn, this, [](MainMenuController& mm) { mm.OnWatchVideoBtnClick(); });
  bind(watchYesBtn, this, [](MainMenuController& mm) { mm.OnWatchVideoYesBtnClick(); });
}

// The grant and the message use the same field, so a changed firstTimeReward reaches both.
void MainMenuController::FirstTimeRewarding() {
  GrantFirstTimeReward(firstTimeReward);
  if (instance) ShowMsgPanel(FirstTimeMessage(firstTimeReward));
}

void MainMenuController::OnStartBtnClick() {
  OnButtonClickSound();
  setActive(LevelSelectionPanel, true);
}

void MainMenuController::OnSettingsBtnClick() {
  OnButtonClickSound();
  setActive(SettingsPanel, true);
}

void MainMenuController::OnProfileBtnClick() {
  OnButtonClickSound();
  setActive(ProfilePanel, true);
}

void MainMenuController::OnWatchVideoBtnClick() {
  OnButtonClickSound();
  setActive(WatchVideoPanel, true);
}

// Adds no coins itself; the payment is in OnWatchVideoSuccessfully, so accepting the offer alone
// pays nothing.
void MainMenuController::OnWatchVideoYesBtnClick() {
  setActive(WatchVideoPanel, false);
  Log::Info("Add Watch Video Functionality");
  if (auto* rv = RewardedVideo::Instance.get()) rv->Show_RewardedVideo();
}

// Only asks: the link opens from OnPrivacyYesClick, while the No button goes through
// OnAllNoButtonClick.
void MainMenuController::OnPrivacyBtnClick() {
  OnButtonClickSound();
  setActive(PrivacyPanel, true);
}

// Serves both the menu's privacy button and the panel's Yes button. In the first case the panel
// need not be open, and hiding it is then harmless.
void MainMenuController::OnPrivacyYesClick() {
  OnButtonClickSound();
  setActive(PrivacyPanel, false);
  Platform::OpenURL(privacyLink);
}

void MainMenuController::OnRateUsBtnClick() {
  OnButtonClickSound();
  setActive(RateUsPanel, true);
}

void MainMenuController::OnRateYesClick() {
  OnButtonClickSound();
  setActive(RateUsPanel, false);
  Platform::OpenURL(rateLink);
}

void MainMenuController::OnMoreGamesBtnClick() {
  OnButtonClickSound();
  setActive(MoreGamesPanel, true);
}

void MainMenuController::OnMoreGamesYesClick() {
  OnButtonClickSound();
  setActive(MoreGamesPanel, false);
  Platform::OpenURL(moreGamesLink);
}

void MainMenuController::OnShareGameClick() {
  OnButtonClickSound();
  Log::Info("Share Button CLick");
  if (auto* sg = ShareGame::instance.get()) sg->shareImage();
}

void MainMenuController::OnExitBtnClick() {
  OnButtonClickSound();
  setActive(ExitPanel, true);
}

void MainMenuController::OnExitYesClick() {
  OnButtonClickSound();
  setActive(ExitPanel, false);
  // The app ends the loop after this frame and closes the store before it exits.
  Platform::Quit();
}

void MainMenuController::OnWatchVideoSuccessfully() { AddCoins(watchVideoReward); }

// Hides the button's grandparent, so a closing button must sit exactly two levels below its panel:
// panel, then container, then button. Nested one level deeper, it would hide the container's inner
// parent and leave the panel open. With no grandparent, only the sound plays.
void MainMenuController::OnAllNoButtonClick(GameObject& obj) {
  OnButtonClickSound();
  Transform* parent = obj.transform().parent();
  Transform* panel = parent ? parent->parent() : nullptr;
  if (panel) panel->gameObject().SetActive(false);
}

void MainMenuController::ShowMsgPanel(const std::string& msg) {
  // One close listener however many messages are shown.
  if (Button* ok = msgOkBtn.get()) {
    // An id of 0 means nothing is attached yet. From the second message on, the earlier listener
    // goes first; otherwise one OK click would run the close handler, and its sound, once for each
    // message shown so far.
    if (msgOkListener_ != 0) ok->onClick.RemoveListener(msgOkListener_);
    msgOkListener_ = ok->onClick.AddListener(
        [ref = Ref<MainMenuController>(this), obj = Ref<GameObject>(&ok->gameObject())] {
          if (ref && obj) ref->OnAllNoButtonClick(*obj);
        });
  }
  OnButtonClickSound();
  // A message that arrives while another is showing replaces its text; nothing is queued here.
  if (Text* t = msgText.get()) t->text = msg;
  setActive(MsgPanel, true);
}

void MainMenuController::ShowLoadingScreen() {
  Log::Info("loading ");
  setActive(LoadingScreenObj, true);
  ShowAdsPanel();
  HideBanner();
  // LoadScene is found by name through the invoke table. The 4 second wait leaves the loading
  // screen up before the scene changes.
  Invoke("LoadScene", kLoadingSeconds);
}

void MainMenuController::LoadScene() {
  Log::Info("loading SCene");
  SceneManager::LoadScene(GamePlaySceneName);
}

// These four switches make no sound. A caller that wants the click plays it separately, as
// ModeSelection does after opening a panel.
void MainMenuController::ShowItemSelectionPanel(bool val) { setActive(ItemSelectionPanel, val); }
void MainMenuController::ShowLevelSelection(bool val) { setActive(LevelSelectionPanel, val); }
void MainMenuController::ShowArenaSelection(bool val) { setActive(ArenaSelectionPanel, val); }
void MainMenuController::ShowTournamentSelection(bool val) { setActive(TournamentPanel, val); }

void MainMenuController::OnButtonClickSound() { PlaySound(SoundType::btn_click); }

void MainMenuController::ShowAdsPanel() {
  Log::Info("Ad is Called");
  if (auto* ads = BrantelAds::Instance.get()) ads->PanelAds();
}

void MainMenuController::HideBanner() {
  if (auto* ads = BrantelAds::Instance.get(); ads && ads->bannerView) {
    // Destroy has to come before the pointer is cleared. The cleared pointer then makes a repeated
    // call skip this block.
    ads->bannerView->Destroy();
    ads->bannerView.reset();
  }
}

// Pairs each field with a name written as a string, so renaming a field does not change its
// string. msgOkListener_ is left out: its id means something only for a listener attached in this
// run.
void MainMenuController::reflect(Reflector& r) {
  r("MainMenuPanel", MainMenuPanel);
  r("StartBtn", StartBtn);
  r("settingsBtn", settingsBtn);
  r("privacyBtn", privacyBtn);
  r("rateUsBtn", rateUsBtn);
  r("moreGamesBtn", moreGamesBtn);
  r("shareGameBtn", shareGameBtn);
  r("profileBtn", profileBtn);
  r("watchVideoBtn", watchVideoBtn);
  r("exitBtn", exitBtn);
  r("SettingsPanel", SettingsPanel);
  r("settingCloseBtn", settingCloseBtn);
  r("soundBtn", soundBtn);
  r("vibrationBtn", vibrationBtn);
  r("PrivacyPanel", PrivacyPanel);
  r("privacyLink", privacyLink);
  r("privacyYesBtn", privacyYesBtn);
  r("privacyNoBtn", privacyNoBtn);
  r("RateUsPanel", RateUsPanel);
  r("rateYesBtn", rateYesBtn);
  r("rateNoBtn", rateNoBtn);
  r("MoreGamesPanel", MoreGamesPanel);
  r("moreGamesLink", moreGamesLink);
  r("moreGameYesBtn", moreGameYesBtn);
  r("moreGameNoBtn", moreGameNoBtn);
  r("ExitPanel", ExitPanel);
  r("exitYesBtn", exitYesBtn);
  r("exitNoBtn", exitNoBtn);
  r("MsgPanel", MsgPanel);
  r("msgText", msgText);
  r("msgOkBtn", msgOkBtn);
  r("WatchVideoPanel", WatchVideoPanel);
  r("watchYesBtn", watchYesBtn);
  r("watchNoBtn", watchNoBtn);
  r("ArenaSelectionPanel", ArenaSelectionPanel);
  r("TournamentPanel", TournamentPanel);
  r("ItemSelectionPanel", ItemSelectionPanel);
  r("LevelSelectionPanel", LevelSelectionPanel);
  r("LoadingScreenObj", LoadingScreenObj);
  r("ProfilePanel", ProfilePanel);
  r("buttonClickSoundObj", buttonClickSoundObj);
  r("GamePlaySceneName", GamePlaySceneName);
  r("flagsList", flagsList);
  r("flagSprites", flagSprites);
  r("firstTimeReward", firstTimeReward);
  r("watchVideoReward", watchVideoReward);
  r("rateLink", rateLink);
}

}  // namespace rb::game
