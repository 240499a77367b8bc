// The two ports between the battle and its interface. BattleHud is what the match controller shows
// through the interface (warnings, experience, the kill count and the end panels); the interface
// (UiController) implements it. BattleFlow is what the interface asks of the battle (whether a fight
// runs, the objective read, leaving, playing again, revivals offered); the match controller implements
// it and hands itself to the interface. Neither side reaches for the other's singleton or fields.
//
//   if (BattleHud* hud = this->hud()) hud->ShowWarning("GET READY FOR YOUR NEXT BATTLE");
//   if (BattleFlow* flow = this->flow()) flow->LeaveBattle(BattleFlow::Leave::ToMenu);
#pragma once

#include <string>

namespace rb::game {

class BattleHud {
 public:
  virtual void UpdteXP(const std::string& val) = 0;
  virtual void UpdteKillCount(const std::string& val) = 0;
  virtual void ShowWarning(const std::string& warning) = 0;
  virtual void HideWarning() = 0;
  // The on-screen controls: shown when the fight begins, hidden between duels.
  virtual void ShowPlayerControls(bool on) = 0;
  virtual void FadeIn() = 0;
  virtual void QuickFadeIn() = 0;
  virtual void ShowObjectivePanel(const std::string& objTxt) = 0;
  virtual void ShowGameOverPanael(bool val, const std::string& _data) = 0;
  virtual void HideGameOverPanel() = 0;
  virtual void HideReviveButton() = 0;
  virtual void ShowGameCompletePanel() = 0;
  // The level-complete panel's notice line (a new arena can be bought).
  virtual void ShowCompleteNotice(const std::string& text) = 0;
  virtual void ShowReward(const std::string& text) = 0;
  virtual void ShowRateUsPanael(bool val) = 0;
  // A panel that waits for the player is open (objective, game over, level complete, rate-us).
  virtual bool IsBlockingPanelOpen() const = 0;

 protected:
  ~BattleHud() = default;
};

class BattleFlow {
 public:
  enum class Leave { ToMenu, ToGarage };

  // Between the release of the cars and the end of the battle.
  virtual bool IsFightRunning() const = 0;
  // Whether the game-over panel may offer a revival (the arena mode only).
  virtual bool RevivalsOffered() const = 0;
  // The objective panel was read: the approach and the countdown begin (the first time only).
  virtual void ObjectiveRead() = 0;
  // The pause panel opened.
  virtual void Paused() = 0;
  virtual void LeaveBattle(Leave where) = 0;
  // The rate-us panel was answered or closed: the level-complete panel follows.
  virtual void RateUsAnswered() = 0;
  // Restart and Next: the battle again from its start.
  virtual void PlayAgain() = 0;
  // The game-over panel's revival: a rewarded video when one can be asked for; watched, it revives.
  virtual bool CanShowRevivalVideo() const = 0;
  virtual void ShowRevivalVideo() = 0;
  // The rewarded video was earned: the player's car is revived.
  virtual void VideoRewarded() = 0;

 protected:
  ~BattleFlow() = default;
};

}  // namespace rb::game
