// AssetsSelectionPanel: one upgrade-part panel of the garage (engine, front bumper, back bumper or
// wheels), a button per variant with its price. The player picks a variant (which also previews it
// on the car through the browser's item-click handlers), then buys it with coins, which fits it at
// once, or fits an owned one. Everything acts on the garage's selected car, the car on show; for a
// car that is not owned neither the buy nor the fit button shows.
//
//   panel.OnEngineItemClick(2);   // pick variant 2: buy or fit button by its state
//   panel.OnPurchaseBtnClick();   // pay, mark owned, fit, close
#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Types.h"
#include "game/garage/ButtonsAndPrices.h"

namespace rb::game {

class CarsData;

class AssetsSelectionPanel : public Component {
  RB_COMPONENT(AssetsSelectionPanel)
 public:
  ItemType type = ItemType::none;
  std::vector<ButtonsAndPrices> AssetsButtons;
  Ref<Button> SelectBtn;
  Ref<Button> PurchaseBtn;
  Ref<Text> priceTxt;
  Ref<GameObject> SorryPanel;
  int currentSelectedIndex = 0;
  int itemPurchased = 0;
  // Shown instead of the buy and fit buttons while the car on show is not owned.
  Ref<GameObject> carLockedNote;

  void OnEnable() override;
  void FixedUpdate() override;

  void Init();
  void OnEngineItemClick(int _index);
  void OnFrontBumperItemClick(int _index);
  void OnBackBumperItemClick(int _index);
  void OnWheelItemClick(int _index);
  void OnPurchaseBtnClick();
  void OnSelectBtnClick();
  void GetItemStatus(int _index);
  void CheckItemPurchased(int _val);
  void SetItemStatus(int _index);
  bool CheckForCarPurchased();
  void ShowSorryPanel();
  void playBtnSound();

  void reflect(Reflector& r) override;

 private:
  void itemClicked(int _index);
  void showMarks();
  CarsData* selectedCar() const;
  // The buttons this panel has bound its handlers to (once each, however often it opens).
  Ref<Button> boundSelect_, boundPurchase_;
};

}  // namespace rb::game
