// ArenaSelectionHandler: the arena selection. The arenas are carousel slides; CompletedArenaKey is the
// position of the highest unlocked arena (arenas 0 to it are open). The play button takes the arena in
// front: an unlocked one goes on to the garage, a locked one is bought with coins when the balance
// allows (otherwise a message with the price and the balance) and is then selected, so the next press
// goes on.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace rb::game {

class ArenaSelectionHandler : public Component {
  RB_COMPONENT(ArenaSelectionHandler)
 public:
  inline static Ref<ArenaSelectionHandler> instance;

  Ref<GameObject> ArenaSelection;
  Ref<Button> PlayBtn;
  Ref<GameObject> LoadingPanel;
  Ref<Text> Coins;
  bool IsLoading = false;
  std::vector<Ref<GameObject>> ArenasBtn;
  Ref<GameObject> slidesParent;
  int lockIndex = 0;
  std::vector<int> arenaPrices;
  Ref<Button> backBtn;
  Ref<Button> purchaseArenaBtn;
  inline static int Arena_No = 0;
  int unlocked = 0;
  int levelClicked = 0;
  bool isLevelUnlocked = false;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  void Select_Arena(int L_No);
  void GameStart();
  void SetSelectedSlideIndex();
  void OnBackBtnCLick();
  std::string CheckForSelectedArenaNname() const;
  void SetCoins(int val);
  // What PLAY answers on a locked arena the balance does not cover: the price, the balance, what to do.
  static std::string LockedMessage(int price, int coins);

  void reflect(Reflector& r) override;

 private:
  void setLock(int arena, bool shown);
  int arenaCount() const { return static_cast<int>(ArenasBtn.size()); }
  int coinsShown_ = -1;
};

}  // namespace rb::game
