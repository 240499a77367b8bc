/*
 * Builds the menu scene in one pass. The controller gets its data and links first, then a
 * MenuBuild bundle carries scene, canvas, controller and settings through the panel builders, and
 * later steps read back the controller fields such as StartBtn and SettingsPanel. Click handlers
 * look the controller up through its instance when pressed. The Escape key is wired last, because
 * that step reads the finished panels and finds many buttons by name.
 */
#include "game/scenes/MainMenuScene.h"

#include "engine/render/Camera.h"
#include "engine/ui/Ui.h"
#include "game/ads/AdsScene.h"
#include "game/garage/GaragePanelBuilder.h"
#include "game/hud/SoundManagerBuilder.h"
#include "game/menus/MenuBackKey.h"
#include "game/menus/MenuNotices.h"
#include "game/menus/ui/MenuPanels.h"
#include "game/menus/ui/MenuWidgets.h"
#include "game/social/SocialScene.h"
#include "game/state/GameConfiguration.h"
#include "game/tournament/TournamentMenuBuilder.h"

namespace rb::game {

using namespace menus;

namespace {

// Gives null both for a missing child and for a child without a Button, so the result can go
// straight to addBack.
Button* childButton(GameObject& g, const char* name) {
  Transform* t = g.transform().Find(name);
  return t ? t->gameObject().GetComponent<Button>() : nullptr;
}

// A missing panel or button drops its entry silently, so a renamed object costs that screen its
// Escape key. The empty third member is the slot for a custom action, which the arena unlock entry
// fills instead of a button.
void addBack(MenuBackKey& keys, GameObject* panel, Button* button) {
  if (panel && button) keys.entries.push_back({panel, button, {}});
}

// Escape leaves the screen in front: the list runs from the front-most screen to the back-most.
void wireBackKey(Scene& s, MainMenuController& mm, GameObject& mode, GameObject* adsTest) {
  auto& keys = s.CreateObject("MenuBackKey").AddComponent<MenuBackKey>();
  auto panel = [](const Ref<GameObject>& r) { return r.get(); };
  if (GameObject* n = GameObject::Find("MenuNotices"))
    if (auto* notices = n->GetComponent<MenuNotices>())
      addBack(keys, notices->NoticePanel.get(), notices->noticeOkBtn.get());
  if (adsTest) addBack(keys, adsTest, FindButtonIn(*adsTest, "AdsTestCloseBtn"));
  addBack(keys, panel(mm.MsgPanel), mm.msgOkBtn.get());
  addBack(keys, panel(mm.WatchVideoPanel), mm.watchNoBtn.get());
  addBack(keys, panel(mm.ExitPanel), mm.exitNoBtn.get());
  addBack(keys, panel(mm.MoreGamesPanel), mm.moreGameNoBtn.get());
  addBack(keys, panel(mm.RateUsPanel), mm.rateNoBtn.get());
  addBack(keys, panel(mm.PrivacyPanel), mm.privacyNoBtn.get());
  addBack(keys, panel(mm.SettingsPanel), mm.settingCloseBtn.get());
  // From the profile down to the mode selection the entries reverse the build order in
  // BuildMainMenuScene, so a panel added there needs its entry at the matching place here. Nested
  // panels such as flagsPanel go ahead of their parent, or Escape would act on the parent first.
  if (GameObject* profile = mm.ProfilePanel.get()) {
    if (Transform* flags = profile->transform().Find("flagsPanel"))
      addBack(keys, &flags->gameObject(), FindButtonIn(flags->gameObject(), "flagsCloseBtn"));
    addBack(keys, profile, FindButtonIn(*profile, "SaveBtn"));
  }
  if (GameObject* levels = mm.LevelSelectionPanel.get()) {
    for (const char* dialog : {"unlockAlertPanel", "LevelPricePanel"})
      if (Transform* d = levels->transform().Find(dialog)) {
        // The string_view compares the text, not the pointers. A further dialog added to the list
        // would be searched for "cancelBtn" unless it gets its own case.
        const char* close = std::string_view(dialog) == "unlockAlertPanel" ? "noBtn" : "cancelBtn";
        addBack(keys, &d->gameObject(), FindButtonIn(d->gameObject(), close));
      }
    if (Transform* unlock = levels->transform().Find("ArenaUnlockPanel")) {
      if (Transform* video = unlock->Find("WatchVideoPanel"))
        addBack(keys, &video->gameObject(), FindButtonIn(video->gameObject(), "cancelBtn"));
      // Its back button closes the level selection as well; the key goes back one screen only.
      keys.entries.push_back(
          {&unlock->gameObject(), nullptr, [screen = Ref<GameObject>(&unlock->gameObject())] {
             // The action outlives this function, so it holds a Ref and reports false once the
             // panel is gone; true means it closed the panel itself.
             if (!screen) return false;
             if (auto* m = MainMenuController::instance.get()) m->OnButtonClickSound();
             screen->SetActive(false);
             return true;
           }});
    }
    addBack(keys, levels, childButton(*levels, "backBtn"));
  }
  if (GameObject* garage = mm.ItemSelectionPanel.get()) AddGarageBackEntries(keys, *garage);
  if (GameObject* g = mm.ItemSelectionPanel.get()) addBack(keys, g, FindButtonIn(*g, "backBtn"));
  if (GameObject* tournaments = mm.TournamentPanel.get())
    if (Transform* details = tournaments->transform().Find("TournamentDetailPanel"))
      addBack(keys, &details->gameObject(), FindButtonIn(details->gameObject(), "closeBtn"));
  for (const Ref<GameObject>* p : {&mm.TournamentPanel, &mm.ArenaSelectionPanel})
    if (GameObject* g = p->get()) addBack(keys, g, FindButtonIn(*g, "backBtn"));
  addBack(keys, &mode, FindButtonIn(mode, "backBtn"));
  keys.fallback = mm.exitBtn;
  keys.blockers.emplace_back(mm.LoadingScreenObj);
}

}  // namespace

void BuildMainMenuScene(Scene& s) {
  s.CreateObject("GameConfiguration").AddComponent<GameConfiguration>();
  GameObject& cam = s.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.AddComponent<Camera>().backgroundColor = {0.03f, 0.05f, 0.12f, 1};
  BuildSoundManager(s);

  const GameSettings& settings = GameSettings::Get();
  const MenuData& data = MenuData::Get();
  auto& mm = s.CreateObject("MainMenuController").AddComponent<MainMenuController>();
  mm.flagsList = FlagsList::Shared();
  mm.privacyLink = settings.PrivacyPolicyUrl();
  mm.moreGamesLink = settings.DeveloperPageUrl();
  mm.rateLink = settings.ProductPageUrl();
  mm.firstTimeReward = data.mainMenuFirstTimeReward;
  mm.watchVideoReward = data.watchVideoReward;

  GameObject& canvas = MakeMenuCanvas(s, "MenuCanvas", 0);
  MenuBuild b{s, canvas, mm, data, settings};
  BuildMainMenuPanel(b);
  // The mode panel is kept as a local reference, not a controller field, for the play button's
  // listener and for wireBackKey. StartBtn is used unchecked just below, so BuildMainMenuPanel has
  // to run before that.
  GameObject& mode = BuildModeSelectionPanel(b);
  // The play button leads to the mode selection; the levels button to the level selection.
  mm.StartBtn->onClick.AddListener([panel = Ref<GameObject>(&mode)] {
    if (auto* m = MainMenuController::instance.get()) m->OnButtonClickSound();
    if (panel) panel->SetActive(true);
  });
  BuildArenaSelectionPanel(b);
  mm.TournamentPanel = &BuildTournamentPanel(s, canvas.transform());
  mm.ItemSelectionPanel = &BuildGaragePanel(s, canvas.transform());
  BuildLevelSelectionPanel(b);
  BuildProfilePanel(b);
  BuildMainMenuDialogs(b);
  // Ads and sharing (game/ads, game/social): the facade, rewarded video, loading panel, test panel,
  // share, push and the settings panel's link buttons.
  AddAdsToScene(s);
  // SettingsPanel is dereferenced here and in the next call, so the builders above must have set
  // it. The returned test panel may be null, which wireBackKey allows for.
  GameObject* adsTest = AddAdsTestPanel(s, *mm.SettingsPanel);
  AddSocialToMenu(s, *mm.SettingsPanel);
  BuildLoadingScreen(b);
  // Every screen's buttons, lists and texts stay clear of the ad banner's strip.
  ui::PlaceInSafeArea(canvas);
  wireBackKey(s, mm, mode, adsTest);
}

}  // namespace rb::game
