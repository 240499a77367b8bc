#include "game/hud/UiController.h"

namespace rb::game {

void UiController::Awake() { instance = this; }
void UiController::OnEnable() {}
void UiController::OnDisable() {}
void UiController::Update() {}
void UiController::Init() {}
void UiController::UpdteXP(const std::string&) {}
void UiController::UpdteKillCount(const std::string&) {}
void UiController::ShowWarning(const std::string&) {}
void UiController::HideWarning() {}
void UiController::ShowObjectivePanel(const std::string&) {}
void UiController::ShowGameOverPanael(bool, const std::string&) {}
void UiController::ShowGameCompletePanel() {}
void UiController::ShowRateUsPanael(bool) {}
void UiController::FadeIn() {}
void UiController::QuickFadeIn() {}
void UiController::AdsCall() {}
void UiController::DisableFaderScreen() {}
void UiController::QuickDisableFaderScreen() {}
Routine UiController::AddTimeDelay() { co_return; }
void UiController::OnBtnClick() {}
void UiController::OnObjectiveOkBtnClick() {}
void UiController::OnPauseBtnClick() {}
void UiController::OnResumeBtnClick() {}
void UiController::OnHomeBtnClick() {}
void UiController::OnGarageBtnClick() {}
void UiController::OnRestartBtnClick() {}
void UiController::OnNextBtnClick() {}
void UiController::OnReviveBtnClick() {}
bool UiController::IsBlockingPanelOpen() const { return false; }
void UiController::OnFocusChanged(bool) {}

void UiController::reflect(Reflector& r) {
  r("instance", instance);
  r("PlayerControlsObj", PlayerControlsObj);
  r("pauseBtn", pauseBtn);
  r("xpTxt", xpTxt);
  r("killCounterTxt", killCounterTxt);
  r("GameOverTxt", GameOverTxt);
  r("GameOverPanel", GameOverPanel);
  r("GOHomeBtn", GOHomeBtn);
  r("GORestartBtn", GORestartBtn);
  r("GOReviveBtn", GOReviveBtn);
  r("GOGaragetn", GOGaragetn);
  r("GameCompleteTxt", GameCompleteTxt);
  r("GameCompletePanel", GameCompletePanel);
  r("GCHomeBtn", GCHomeBtn);
  r("GCRestartBtn", GCRestartBtn);
  r("GCGaragetn", GCGaragetn);
  r("GCNextBtn", GCNextBtn);
  r("ObjectivePanel", ObjectivePanel);
  r("OkBtn", OkBtn);
  r("ObjectiveString", ObjectiveString);
  r("RateUSPanel", RateUSPanel);
  r("GamePausePanel", GamePausePanel);
  r("GPHomeBtn", GPHomeBtn);
  r("GPRestartBtn", GPRestartBtn);
  r("GPResumeBtn", GPResumeBtn);
  r("faderScreen", faderScreen);
  r("WarningTxt", WarningTxt);
  r("reviveCounter", reviveCounter);
  r("isPlayerOnce", isPlayerOnce);
}

}  // namespace rb::game
