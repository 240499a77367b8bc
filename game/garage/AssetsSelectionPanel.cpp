/*
 * Runs the garage panel where parts of one kind are browsed, bought and fitted to the selected
 * car. Enabling it wires the two buttons and calls Init(); a click on an item goes through
 * itemClicked(), which sets the buttons from the car's record and moves the selection. Buying pays
 * coins, stores the part and then takes the same path as Select, which fits it and closes the
 * panel. currentSelectedIndex is the shared state: price, marks, purchase and fitting all read it.
 */
#include "game/garage/AssetsSelectionPanel.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/garage/CarsData.h"
#include "game/garage/ItemSelectionManager.h"
#include "game/menus/MainMenuController.h"
#include "game/state/GameConfiguration.h"

namespace rb::game {

namespace {
using GC = GameConfiguration;

// Touches the object only when its state differs, so repeated calls with the same value do
// nothing; an unset button is skipped.
void setButtonShown(const Ref<Button>& b, bool on) {
  if (Button* x = b.get(); x && x->gameObject().activeSelf() != on) x->gameObject().SetActive(on);
}

bool isPartKind(ItemType t) {
  return t == ItemType::Engine || t == ItemType::Front_Bumper || t == ItemType::Back_Bumper ||
         t == ItemType::Wheels;
}

// The fitted position of a kind in a record.
int fittedOf(const CarsData& d, ItemType t) {
  switch (t) {
    case ItemType::Back_Bumper:
      return d._selectedBack;
    case ItemType::Front_Bumper:
      return d._selectedFront;
    case ItemType::Engine:
      return d._selectedEngine;
    case ItemType::Wheels:
      return d._selectedWheel;
    default:
      // -1 equals no button index, so nothing is marked as fitted.
      return -1;
  }
}
}  // namespace

// The manager's list comes first, GarageCarsList::Get() second. The result is null when there is
// no list or no selected car, so callers test it.
CarsData* AssetsSelectionPanel::selectedCar() const {
  std::shared_ptr<GarageCarsList> garage;
  if (ItemSelectionManager* ism = ItemSelectionManager::instance.get()) garage = ism->garageCarsList;
  if (!garage) garage = GarageCarsList::Get();
  return garage ? garage->SelectedCar.get() : nullptr;
}

// The panel can be enabled many times. The bound refs remember which button already has the
// listener, so enabling again adds no second one that would run the handler twice per click.
void AssetsSelectionPanel::OnEnable() {
  if (Button* b = SelectBtn.get(); b && boundSelect_.get() != b) {
    b->onClick.AddListener(Bind(this, &AssetsSelectionPanel::OnSelectBtnClick));
    boundSelect_ = b;
  }
  if (Button* b = PurchaseBtn.get(); b && boundPurchase_.get() != b) {
    b->onClick.AddListener(Bind(this, &AssetsSelectionPanel::OnPurchaseBtnClick));
    boundPurchase_ = b;
  }
  setButtonShown(PurchaseBtn, false);
  setButtonShown(SelectBtn, false);
  Init();
}

// Polled, so a price, selection or record changed elsewhere shows up without a call to this panel;
// the range check skips an index with no button.
void AssetsSelectionPanel::FixedUpdate() {
  if (Text* t = priceTxt.get();
      t && currentSelectedIndex >= 0 && currentSelectedIndex < static_cast<int>(AssetsButtons.size())) {
    std::string s = ToString(AssetsButtons[static_cast<size_t>(currentSelectedIndex)].assetPrice);
    if (t->text != s) t->text = std::move(s);
  }
  showMarks();
}

void AssetsSelectionPanel::Init() {
  for (auto& b : AssetsButtons) b.Init();
  if (ItemSelectionManager::instance) GetItemStatus(currentSelectedIndex);
  // GetItemStatus() is skipped without a manager and returns early for other kinds, so the rule
  // for a car not owned is applied here as well.
  if (!CheckForCarPurchased()) {
    setButtonShown(PurchaseBtn, false);
    setButtonShown(SelectBtn, false);
  }
  showMarks();
}

void AssetsSelectionPanel::showMarks() {
  const CarsData* car = selectedCar();
  const bool carOwned = car && car->isCarPurchased != 0;
  // The note belongs on exactly when the car is not owned. Equal flags mean it is in the wrong
  // state, such as note on and car owned.
  if (GameObject* note = carLockedNote.get(); note && note->activeSelf() == carOwned)
    note->SetActive(!carOwned);
  const int fitted = car ? fittedOf(*car, type) : -1;
  for (size_t k = 0; k < AssetsButtons.size(); ++k) {
    const int i = static_cast<int>(k);
    const bool owned = car && car->GetIndividualItemVal(type, i) == 1;
    AssetsButtons[k].ShowState(owned, i == fitted, i == currentSelectedIndex);
  }
}

void AssetsSelectionPanel::itemClicked(int _index) {
  GetItemStatus(_index);
  currentSelectedIndex = _index;
  showMarks();
}

void AssetsSelectionPanel::OnEngineItemClick(int _index) { itemClicked(_index); }
void AssetsSelectionPanel::OnFrontBumperItemClick(int _index) { itemClicked(_index); }
void AssetsSelectionPanel::OnBackBumperItemClick(int _index) { itemClicked(_index); }
void AssetsSelectionPanel::OnWheelItemClick(int _index) { itemClicked(_index); }

bool AssetsSelectionPanel::CheckForCarPurchased() {
  const CarsData* car = selectedCar();
  return car && car->isCarPurchased != 0;
}

void AssetsSelectionPanel::GetItemStatus(int _index) {
  if (!isPartKind(type)) return;
  const CarsData* car = selectedCar();
  CheckItemPurchased(car ? car->GetIndividualItemVal(type, _index) : 0);
}

// A car not owned, or no car, hides both buttons; otherwise a value of 1 offers Select and other
// values offer Purchase.
void AssetsSelectionPanel::CheckItemPurchased(int _val) {
  if (!CheckForCarPurchased()) {
    setButtonShown(PurchaseBtn, false);
    setButtonShown(SelectBtn, false);
  } else if (_val == 1) {
    setButtonShown(PurchaseBtn, false);
    setButtonShown(SelectBtn, true);
  } else {
    setButtonShown(PurchaseBtn, true);
    setButtonShown(SelectBtn, false);
  }
}

void AssetsSelectionPanel::OnPurchaseBtnClick() {
  playBtnSound();
  if (currentSelectedIndex < 0 || currentSelectedIndex >= static_cast<int>(AssetsButtons.size())) return;
  const int c = GC::GetIntegerKeyValue(GC::CoinsKey);
  const int p = AssetsButtons[static_cast<size_t>(currentSelectedIndex)].assetPrice;
  // Having the exact price is enough: 300 coins buy a part priced 300 and leave 0, while 299 open
  // the sorry panel.
  if (c < p) {
    ShowSorryPanel();
    return;
  }
  // The part, its fitting and the coins paid reach the file in one commit.
  auto batch = PlayerPrefs::BeginBatch();
  if (CarsData* car = selectedCar()) car->PurchaseIndividualItem(type, currentSelectedIndex, 1);
  Log::Info("Item Purchased");
  Init();
  const int balance = c - p;
  Log::Info("New Cash Value : ", balance);
  GC::SetIntegerKeyValue(GC::CoinsKey, balance);
  // Takes the select path so the bought part is fitted at once and the panel closes, while batch
  // is still in scope.
  OnSelectBtnClick();
}

void AssetsSelectionPanel::OnSelectBtnClick() {
  playBtnSound();
  SetItemStatus(currentSelectedIndex);
  gameObject().SetActive(false);
}

void AssetsSelectionPanel::SetItemStatus(int _index) {
  if (CarsData* car = selectedCar()) car->SelectIndividualItem(type, _index);
}

void AssetsSelectionPanel::ShowSorryPanel() {
  if (GameObject* g = SorryPanel.get()) g->SetActive(true);
}

void AssetsSelectionPanel::playBtnSound() {
  if (auto* mm = MainMenuController::instance.get()) mm->OnButtonClickSound();
}

void AssetsSelectionPanel::reflect(Reflector& r) {
  r("type", type);
  r("AssetsButtons", AssetsButtons);
  r("SelectBtn", SelectBtn);
  r("PurchaseBtn", PurchaseBtn);
  r("priceTxt", priceTxt);
  r("SorryPanel", SorryPanel);
  r("currentSelectedIndex", currentSelectedIndex);
  r("itemPurchased", itemPurchased);
  r("carLockedNote", carLockedNote);
}

}  // namespace rb::game
