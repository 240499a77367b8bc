// ArenaSelectionManager: the arena-unlock panel, one button and one lock icon per arena. An arena
// button starts the battle in that arena at once when it is open, else says what the arena costs, what
// the player has and where it is unlocked, and offers a rewarded video for coins. CompletedArenaKey is
// read as the arena selection writes it, the highest open arena (arenas 0 to it are open), and the locks
// and the balance are read afresh every time the panel is shown.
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
  std::vector<int> arenaPrices;  // what each arena costs in the arena selection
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
  void OnEnable() override;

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
  // The locked arena's price against the balance, and what to do.
  static std::string LockedMessage(int price, int coins);

  RB_INVOKE_TABLE(ArenaSelectionManager, Component, RB_METHOD(ArenaSelectionManager, FirstTimeRewarding))
  void reflect(Reflector& r) override;

 private:
  int arenaCount() const { return static_cast<int>(Arenas.size()); }
};

}  // namespace rb::game
