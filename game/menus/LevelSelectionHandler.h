// LevelSelectionHandler: the level-selection panel. One button per level with a lock icon and a
// highlight frame; CompletedLevelsKey is the position of the highest unlocked level, and buying level k
// with coins unlocks every level up to k at once. The play button starts the battle directly.
#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace rb::game {

class LevelSelectionHandler : public Component {
  RB_COMPONENT(LevelSelectionHandler)
 public:
  inline static Ref<LevelSelectionHandler> instance;
  static constexpr float kFirstTimeRewardDelay = 1;

  Ref<GameObject> LevelSelection;
  Ref<Button> PlayBtn;
  Ref<GameObject> LoadingPanel;
  Ref<Text> Coins;
  bool IsLoading = false;
  std::vector<Ref<GameObject>> LevelsBtn;
  std::vector<int> LevelsPrice;
  int lockIndex = 0;
  int HighlightIndex = 1;
  Ref<GameObject> LevelPricePanel;
  Ref<Button> cancelBtn;
  Ref<Button> watchBtn;
  Ref<GameObject> unlockAlertPanel;
  Ref<Button> noBtn;
  Ref<Button> yesBtn;
  Ref<Text> UnlockPricetext;
  Ref<Button> backBtn;
  inline static int Level_No = 0;
  int unlocked = 0;
  int lockedlevel = 0;

  // Tunable first-run bonus (set by the scene from the menu data).
  int firstTimeReward = 200;

  void Awake() override;
  void Start() override;
  void Update() override;

  void Select_Level(int L_No);
  void buy_Level();
  void GameStart();
  void OnNoBtnClick();
  void OnCancelBtnClick();
  void OnWatchBtnClick();
  void OnBackBtnCLick();
  void FirstTimeRewarding();
  void SetCoins(int val);

  // The price message for a level that cannot be afforded.
  static std::string PriceMessage(int price);
  static std::string FirstTimeMessage(int coins);

  RB_INVOKE_TABLE(LevelSelectionHandler, Component, RB_METHOD(LevelSelectionHandler, FirstTimeRewarding))
  void reflect(Reflector& r) override;

 private:
  void setLock(int level, bool shown);
  void setHighlight(int level, bool shown);
  int levelCount() const { return static_cast<int>(LevelsBtn.size()); }
  int priceOf(int level) const;
  int coinsShown_ = -1;
};

}  // namespace rb::game
