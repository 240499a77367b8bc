// MainMenuController: the heart of the menu scene. It binds the main menu's buttons and dialogs, pays
// the first-run bonus, shows messages, opens the selection panels for the other menu components and
// starts the battle behind the loading screen. Other components reach it through `instance`:
//
//   if (auto* mm = MainMenuController::instance.get()) mm->ShowMsgPanel("Arena is locked!");
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/FlagsList.h"

namespace rb::game {

class MainMenuController : public Component {
  RB_COMPONENT(MainMenuController)
 public:
  inline static Ref<MainMenuController> instance;

  // Seconds between the loading screen and the battle scene; the first-run bonus's delay.
  static constexpr float kLoadingSeconds = 4;
  static constexpr float kFirstTimeRewardDelay = 1;

  Ref<GameObject> MainMenuPanel;
  Ref<Button> StartBtn;
  Ref<Button> settingsBtn;
  Ref<Button> privacyBtn;
  Ref<Button> rateUsBtn;
  Ref<Button> moreGamesBtn;
  Ref<Button> shareGameBtn;
  Ref<Button> profileBtn;
  Ref<Button> watchVideoBtn;
  Ref<Button> exitBtn;
  Ref<GameObject> SettingsPanel;
  Ref<Button> settingCloseBtn;
  Ref<Button> soundBtn, vibrationBtn;
  Ref<GameObject> PrivacyPanel;
  std::string privacyLink;
  Ref<Button> privacyYesBtn, privacyNoBtn;
  Ref<GameObject> RateUsPanel;
  Ref<Button> rateYesBtn, rateNoBtn;
  Ref<GameObject> MoreGamesPanel;
  std::string moreGamesLink;
  Ref<Button> moreGameYesBtn, moreGameNoBtn;
  Ref<GameObject> ExitPanel;
  Ref<Button> exitYesBtn, exitNoBtn;
  Ref<GameObject> MsgPanel;
  Ref<Text> msgText;
  Ref<Button> msgOkBtn;
  Ref<GameObject> WatchVideoPanel;
  Ref<Button> watchYesBtn, watchNoBtn;
  Ref<GameObject> ArenaSelectionPanel;
  Ref<GameObject> TournamentPanel;
  Ref<GameObject> ItemSelectionPanel;
  Ref<GameObject> LevelSelectionPanel;
  Ref<GameObject> LoadingScreenObj;
  Ref<GameObject> ProfilePanel;
  Ref<GameObject> buttonClickSoundObj;
  std::string GamePlaySceneName = "GamePlay";
  std::shared_ptr<FlagsList> flagsList;
  std::vector<SpritePtr> flagSprites;

  // Tunable amounts (set by the scene from the menu data).
  int firstTimeReward = 200;
  int watchVideoReward = 100;
  // The store's product page of this application (built by the scene from the game's settings).
  std::string rateLink;

  void Awake() override;

  void FirstTimeRewarding();

  void OnStartBtnClick();
  void OnSettingsBtnClick();
  void OnWatchVideoBtnClick();
  void OnWatchVideoYesBtnClick();
  void OnProfileBtnClick();
  void OnPrivacyBtnClick();
  void OnPrivacyYesClick();
  void OnRateUsBtnClick();
  void OnRateYesClick();
  void OnMoreGamesBtnClick();
  void OnMoreGamesYesClick();
  void OnShareGameClick();
  void OnExitBtnClick();
  void OnExitYesClick();

  void OnWatchVideoSuccessfully();
  void ShowMsgPanel(const std::string& msg);
  void ShowLoadingScreen();
  void LoadScene();
  void OnAllNoButtonClick(GameObject& obj);

  void ShowItemSelectionPanel(bool val);
  void ShowLevelSelection(bool val);
  void ShowArenaSelection(bool val);
  void ShowTournamentSelection(bool val);

  void OnButtonClickSound();
  void ShowAdsPanel();
  void HideBanner();

  // The first-run message for an amount of coins.
  static std::string FirstTimeMessage(int coins);

  RB_INVOKE_TABLE(MainMenuController, Component, RB_METHOD(MainMenuController, FirstTimeRewarding),
                  RB_METHOD(MainMenuController, LoadScene))
  void reflect(Reflector& r) override;

 private:
  void bindButtons();
  ListenerId msgOkListener_ = 0;
};

}  // namespace rb::game
