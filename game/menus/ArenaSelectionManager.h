// ArenaSelectionManager: the arena-unlock panel, one button and one lock icon per arena. An arena
// button starts the battle in that arena at once when it is open, else offers a rewarded video. This
// panel reads CompletedArenaKey as a count: arena a shows its lock when a >= the stored number (arena 0
// never does), one short of the arena selection's reading, and both readings are kept.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace rb::game {

class ArenaSelectionManager : public Component {
  RB_COMPONENT(ArenaSelectionManager)
 public:
  inline static Ref<ArenaSelectionManager> instance;
  static constexpr float kFirstTimeRewardDelay = 1;

  std::vector<Ref<GameObject>> Arenas;
  std::vector<Ref<GameObject>> ArenaLocks;
  std::vector<int> coinsForEachLevel;
  Ref<Button> backBtn;
  Ref<Text> coinsTxt;
  Ref<GameObject> WatchVideoPanel;
  Ref<Text> msgTxt;
  Ref<Button> watchBtn, cancelBtn;
  int currentCoins = 0;
  int currArenasCompleted = 0;

  // Tunable first-run bonus (set by the scene from the menu data).
  int firstTimeReward = 500;

  void Awake() override;

  void Initialize();
  void UpdateCoins();
  void UnlockCompletedArenas();
  void FirstTimeRewarding();
  void ArenaClicked(int val);
  bool isArenaLocked(int index);
  void ShowVideoPanel(const std::string& msg);
  void OnBackBtnCLick();
  void OnWatchBtnClick();
  void OnCancelBtnClick();
  void SetCoins(int val);
  void CheckForRewardedVideo();

  static std::string FirstTimeMessage(int coins);
  static constexpr const char* kLockedMessage =
      "You Dont have enough coins to unlock this Level! Watch ad to get coins!";

  RB_INVOKE_TABLE(ArenaSelectionManager, Component, RB_METHOD(ArenaSelectionManager, FirstTimeRewarding))
  void reflect(Reflector& r) override;

 private:
  int arenaCount() const { return static_cast<int>(Arenas.size()); }
};

}  // namespace rb::game
