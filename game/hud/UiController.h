// UiController: the battle's interface. It shows what the match controller and the cars tell it: the
// coin balance (as experience), the kill count, the centre warning text, the on-screen controls, the
// screen fader and five panels (objective, pause, game over, level complete, rate-us). It binds the
// panels' buttons and holds game time at 0 while the objective or pause panel waits. It is the
// battle's BattleHud (game/battle/BattleHud.h); what its buttons ask of the battle (leaving, playing
// again, the objective read, a revival's video) goes to the BattleFlow the match controller hands it,
// which also shows the panels' ads. The battle also pauses when the window loses focus during a
// fight; Escape (the back key, the pad's B) opens and closes the pause panel and answers the other
// panels as their way-out button does (the objective's OK, home after the game ends, the rate-us
// panel's close); the pad's Start pauses and resumes.
//
//   if (auto* ui = UiController::instance.get()) ui->ShowWarning("5");
#pragma once

#include <string>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/PortRef.h"
#include "game/battle/BattleHud.h"

namespace rb::game {

class UiController : public Component, public BattleHud {
  RB_COMPONENT(UiController)
 public:
  inline static Ref<UiController> instance;
  Ref<GameObject> PlayerControlsObj;
  Ref<Button> pauseBtn;
  Ref<Text> xpTxt;
  Ref<Text> killCounterTxt;
  Ref<Text> GameOverTxt;
  Ref<GameObject> GameOverPanel;
  Ref<Button> GOHomeBtn, GORestartBtn, GOReviveBtn, GOGaragetn;
  Ref<Text> GameCompleteTxt;
  Ref<Text> RewardTxt;  // the level-complete panel's line of what the win paid
  Ref<GameObject> GameCompletePanel;
  Ref<Button> GCHomeBtn, GCRestartBtn, GCGaragetn, GCNextBtn;
  Ref<GameObject> ObjectivePanel;
  Ref<Button> OkBtn;
  Ref<Text> ObjectiveString;
  Ref<GameObject> RateUSPanel;
  Ref<GameObject> GamePausePanel;
  Ref<Button> GPHomeBtn, GPRestartBtn, GPResumeBtn;
  Ref<Image> faderScreen;  // carries the fader's Animator
  Ref<Text> WarningTxt;
  int reviveCounter = 0;
  bool isPlayerOnce = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void Init();
  // The battle this interface belongs to: what its buttons ask goes there (the match controller).
  template <class Flow>
  void SetFlow(Flow& flow) {
    flow_.Set(flow);
  }
  void UpdteXP(const std::string& val) override;
  void UpdteKillCount(const std::string& val) override;
  void ShowWarning(const std::string& warning) override;
  void HideWarning() override;
  void ShowPlayerControls(bool on) override;
  void ShowObjectivePanel(const std::string& objTxt) override;
  void ShowGameOverPanael(bool val, const std::string& _data) override;
  void HideGameOverPanel() override;
  void HideReviveButton() override;
  void ShowGameCompletePanel() override;
  void ShowCompleteNotice(const std::string& text) override;
  // The level-complete panel's reward line; an empty text hides it (nothing was paid).
  void ShowReward(const std::string& text) override;
  void ShowRateUsPanael(bool val) override;
  // The rate-us panel's own close (answered or cancelled): hidden, and the battle goes on to its
  // level-complete panel.
  void CloseRateUsPanel();
  void FadeIn() override;
  void QuickFadeIn() override;
  void DisableFaderScreen();
  void QuickDisableFaderScreen();
  Routine AddTimeDelay();
  void OnBtnClick();

  void OnObjectiveOkBtnClick();
  void OnPauseBtnClick();
  void OnResumeBtnClick();
  void OnHomeBtnClick();
  void OnGarageBtnClick();
  void OnRestartBtnClick();
  void OnNextBtnClick();
  void OnReviveBtnClick();

  // Whether a panel that waits for the player is open (objective, game over, level complete, rate-us).
  bool IsBlockingPanelOpen() const override;
  // What Escape does on the open panel other than pause; false when no panel took it.
  bool PressBackOfPanelInFront();

  void reflect(Reflector& r) override;
  RB_INVOKE_TABLE(UiController, Component, RB_METHOD(UiController, DisableFaderScreen),
                  RB_METHOD(UiController, QuickDisableFaderScreen))

 private:
  void OnFocusChanged(bool focused);
  BattleFlow* flow() const { return flow_.get(); }
  ListenerId focusListener_ = 0;
  PortRef<BattleFlow> flow_;  // reads absent once the match controller is gone
};

}  // namespace rb::game
