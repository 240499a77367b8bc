// ItemSelectionManager: the garage's car browser (the main menu's ItemSelectionPanel). One car is
// shown at a time with its name, stat bars and price; next and previous wrap around. A car not owned
// is bought with coins (gold and gems must cover their parts of the price too); an owned car is
// selected, which starts the battle behind the main menu's loading screen. The four part buttons open
// the upgrade-part panels, and the part-variant buttons preview variants on the shown car.
//
// Ownership of a car is an integer under a preference key that is exactly the car's name (1 bought,
// 0 a failed purchase); car number 0 is owned from the start. SelectedItemKey holds the car shown when
// the garage opens. On the first run the component fills the garage records from the cars' visuals.
// Browsing selects the car on show in the garage asset; leaving without SELECT restores the car that
// was selected before (an owned one), so a battle is never fought in a car only looked at.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/garage/CarAssets.h"
#include "game/garage/ItemAttributes.h"

namespace rb::game {

class GarageCarsList;

class ItemSelectionManager : public Component {
  RB_COMPONENT(ItemSelectionManager)
 public:
  inline static Ref<ItemSelectionManager> instance;

  std::shared_ptr<GarageCarsList> garageCarsList;
  Ref<Button> nextItemBtn, prevItemBtn;
  Ref<Button> selectBtn;
  Ref<Button> purchaseBtn;
  Ref<Text> priceTxt;
  Ref<Text> coinsTxt;
  Ref<Button> backBtn;
  int selectedItemNum = 0;
  Ref<CarAssets> currentCarAssets;
  int counter = 0;
  Ref<GameObject> SorryPanel;
  Ref<Button> closeSorryPanelBtn;
  Ref<Text> itemNameTxt;
  std::vector<ItemAttributes> itemsList;
  Ref<GameObject> PowerUpsPanel;
  Ref<Button> _engineBtn, _backBumperBtn, _frontBumperBtn, _wheelBtn;
  Ref<GameObject> BackBumperPanel, FrontBumperPanel, EnginePanel, WheelsPanel;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

  void InitItem();
  void AddAllCarsIntoList();

  void OnNextItemClick();
  void OnPrevItemClick();
  void OnPurchaseBtnClick();
  void OnSelectBtnClick();
  void OnBackBtnCLick();
  void CloseSorryPanel();
  void ShowSorryPanel();

  void OnEngineBtnClick();
  void OnbackBumperBtnClick();
  void OnFrontumperBtnClick();
  void OnWheelBtnClick();
  void OnAllCloseButtonClick(GameObject& obj);

  void OnEngineItemClick(int _index);
  void OnFrontBumperItemClick(int _index);
  void OnBackBumperItemClick(int _index);
  void OnWheelItemClick(int _index);

  void playBtnSound();

  // Whether the entry's car is owned: its key holds 1, or it is car number 0.
  bool IsOwned(const ItemAttributes& e) const;

  void reflect(Reflector& r) override;

 private:
  void bindButtons();
  // The garage asset's selected car when the garage opened, or the car selected since. Browsing shows
  // (and so selects) other cars; leaving without SELECT puts this one back.
  int carBeforeVisit_ = 0;
  void repairOwnership();
  ItemAttributes* shownEntry();
};

}  // namespace rb::game
