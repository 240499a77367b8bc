/*
 * Runs the garage screen around one number, counter, the position in itemsList of the car on show.
 * Awake prepares the garage records and binds the buttons, OnEnable sets counter from the stored
 * choice, and the arrow buttons move it; each of these moves ends in InitItem, which redraws the
 * screen and sets currentCarAssets for the part handlers. Ownership and balances live in the
 * preferences and are read afresh whenever they are needed, while the garage asset holds the car
 * records and the selected car. InitItem must have shown a car before it can be bought, because it
 * fills in the name used as the ownership key.
 */
#include "game/garage/ItemSelectionManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/garage/CarAssets.h"
#include "game/garage/CarOwnership.h"
#include "game/garage/CarsData.h"
#include "game/menus/MainMenuController.h"
#include "game/state/GameConfiguration.h"

namespace rb::game {

namespace {
using GC = GameConfiguration;

void setActive(const Ref<GameObject>& g, bool on) {
  if (GameObject* o = g.get()) o->SetActive(on);
}
void setButtonShown(const Ref<Button>& b, bool on) {
  if (Button* x = b.get()) x->gameObject().SetActive(on);
}
// A button left unassigned is skipped, so a scene without one of them still binds the rest.
template <class Fn>
void bind(const Ref<Button>& b, Fn fn) {
  if (Button* x = b.get()) x->onClick.AddListener(std::move(fn));
}
// A missing parent counts as 0, which gives the car's record an empty list for that part.
int childCountOf(const Ref<GameObject>& g) { return g ? g->transform().childCount() : 0; }
}  // namespace

// The order matters: the list must be at hand before it is filled, and the records must exist
// before repairOwnership compares them with the stored purchases. The filling happens only while
// the entered flag is 0; the repair runs on every Awake.
void ItemSelectionManager::Awake() {
  if (ItemSelectionManager* other = instance.get(); other && other != this)
    Destroy(gameObject());
  else
    instance = this;
  if (!garageCarsList) garageCarsList = GarageCarsList::Get();
  bindButtons();
  if (GC::GetIntegerKeyValue(GC::CarsDataEnteredKey) == 0) {
    // The fresh records and the flag that says they exist reach the file together.
    auto batch = PlayerPrefs::BeginBatch();
    garageCarsList->ResetData();
    AddAllCarsIntoList();
    GC::SetIntegerKeyValue(GC::CarsDataEnteredKey, 1);
  }
  repairOwnership();
}

void ItemSelectionManager::bindButtons() {
  bind(nextItemBtn, Bind(this, &ItemSelectionManager::OnNextItemClick));
  bind(prevItemBtn, Bind(this, &ItemSelectionManager::OnPrevItemClick));
  bind(closeSorryPanelBtn, Bind(this, &ItemSelectionManager::CloseSorryPanel));
  bind(selectBtn, Bind(this, &ItemSelectionManager::OnSelectBtnClick));
  bind(purchaseBtn, Bind(this, &ItemSelectionManager::OnPurchaseBtnClick));
  bind(backBtn, Bind(this, &ItemSelectionManager::OnBackBtnCLick));
  bind(_engineBtn, Bind(this, &ItemSelectionManager::OnEngineBtnClick));
  bind(_backBumperBtn, Bind(this, &ItemSelectionManager::OnbackBumperBtnClick));
  bind(_frontBumperBtn, Bind(this, &ItemSelectionManager::OnFrontumperBtnClick));
  bind(_wheelBtn, Bind(this, &ItemSelectionManager::OnWheelBtnClick));
}

// A car bought in the store but not in its record (the records were lost and started afresh) would
// show its select button while its part panels refuse it as not owned; the stored purchase wins.
void ItemSelectionManager::repairOwnership() {
  if (!garageCarsList) return;
  for (const ItemAttributes& e : itemsList) {
    GameObject* obj = e.itemObject.get();
    // The object's own name is the key here, because itemName is not filled in until InitItem
    // shows the car. Any stored value other than 1 leaves the record alone.
    if (!obj || GC::GetIntegerKeyValue(obj->name) != 1) continue;
    for (const auto& rec : garageCarsList->carsDatas)
      if (rec && rec->vehicleName == obj->name && rec->isCarPurchased == 0) {
        Log::Info("Garage record of ", obj->name, " marked owned from its stored purchase");
        rec->CarPurchased();
      }
  }
}

// Expects garageCarsList to be set and appends one record per car that has a CarAssets component.
// Awake empties the list first, as a second run on a filled list would add the cars again.
void ItemSelectionManager::AddAllCarsIntoList() {
  for (size_t i = 0; i < itemsList.size(); ++i) {
    GameObject* obj = itemsList[i].itemObject.get();
    CarAssets* assets = obj ? obj->GetComponent<CarAssets>() : nullptr;
    if (!assets) {
      Log::Error("Garage car ", static_cast<int>(i), " has no visual; it gets no record");
      continue;
    }
    const int backs = childCountOf(assets->backBumperParent);
    const int fronts = childCountOf(assets->frontBumperParent);
    const int engines = childCountOf(assets->engineParent);
    // The first wheel parent alone gives the number of wheel variants; a car with no wheel parents
    // gets 0.
    const int wheels = assets->wheelParent.empty() ? 0 : childCountOf(assets->wheelParent.front());
    // Only the first car starts as purchased. The round brackets make each vector that many zeros,
    // one per variant: three back bumpers give {0, 0, 0}, where braces would give a single element
    // holding 3.
    garageCarsList->AddCar(CarsData(obj->name, i == 0 ? 1 : 0, std::vector<int>(static_cast<size_t>(backs)),
                                    std::vector<int>(static_cast<size_t>(fronts)),
                                    std::vector<int>(static_cast<size_t>(engines)),
                                    std::vector<int>(static_cast<size_t>(wheels))));
  }
}

void ItemSelectionManager::OnEnable() {
  // Read before InitItem runs, since showing a car changes the garage's selection and the earlier
  // choice would be lost.
  if (garageCarsList) carBeforeVisit_ = garageCarsList->selectedCarIndex;
  selectedItemNum = GC::GetIntegerKeyValue(GC::SelectedItemKey);
  Log::Info("this is default set Item Index : ", selectedItemNum);
  // Browsing moves counter alone; selectedItemNum keeps the number as it was stored. With five
  // cars, a stored 4 shows the last one, while 5 or -1 falls back to car 0.
  counter = selectedItemNum;
  if (!itemsList.empty() && (counter < 0 || counter >= static_cast<int>(itemsList.size()))) {
    // A stored number that names no car (edited, or from a longer car list) would show nothing.
    Log::Error("Stored car number ", selectedItemNum, " names no garage car; showing car 0");
    counter = 0;
  }
  InitItem();
}

void ItemSelectionManager::OnDisable() {
  if (!garageCarsList) return;
  // The remembered index passes through the ownership check again before it is restored, and the
  // selection is touched only when it differs from the result.
  const int keep = OwnedCarOrFallback(*garageCarsList, carBeforeVisit_);
  if (garageCarsList->selectedCarIndex != keep) garageCarsList->SelectCarFromGarage(keep);
}

// The balance is polled, so a purchase needs no call to refresh the coin text. The text is
// assigned only when the string has changed.
void ItemSelectionManager::FixedUpdate() {
  if (Text* t = coinsTxt.get()) {
    std::string s = ToString(GC::GetIntegerKeyValue(GC::CoinsKey));
    if (t->text != s) t->text = std::move(s);
  }
}

// Gives null when counter names no entry, as with an empty list, so callers must check. The
// pointer leads into itemsList and holds only while that list is not resized.
ItemAttributes* ItemSelectionManager::shownEntry() {
  if (counter < 0 || counter >= static_cast<int>(itemsList.size())) return nullptr;
  return &itemsList[static_cast<size_t>(counter)];
}

bool ItemSelectionManager::IsOwned(const ItemAttributes& e) const {
  return GC::GetIntegerKeyValue(e.itemName) == 1 || e.itemIndex == 0;
}

// Walks the whole list so that the other cars are hidden in the same pass that shows the current
// one. It can be called again at any time, as it is after a purchase to swap the buy button for
// the select button.
void ItemSelectionManager::InitItem() {
  for (size_t i = 0; i < itemsList.size(); ++i) {
    ItemAttributes& e = itemsList[i];
    GameObject* obj = e.itemObject.get();
    if (static_cast<int>(i) != counter) {
      if (obj) obj->SetActive(false);
      continue;
    }
    if (!obj) {
      Log::Error("Garage car ", static_cast<int>(i), " has no visual");
      continue;
    }
    obj->SetActive(true);
    // Must come before IsOwned and the purchase code, which both use itemName as the preference
    // key.
    e.itemName = obj->name;
    if (Text* t = itemNameTxt.get()) t->text = e.itemName;
    e.Init();
    currentCarAssets = obj->GetComponent<CarAssets>();
    if (CarAssets* a = currentCarAssets.get()) a->Init();
    const bool owned = IsOwned(e);
    if (!owned) {
      if (Text* t = priceTxt.get()) t->text = ToString(e.itemPrice.cashValue);
      setButtonShown(purchaseBtn, true);
      setButtonShown(selectBtn, false);
    } else {
      setButtonShown(selectBtn, true);
      setButtonShown(purchaseBtn, false);
    }
  }
}

void ItemSelectionManager::OnNextItemClick() {
  counter += 1;
  playBtnSound();
  if (counter >= static_cast<int>(itemsList.size())) counter = 0;
  InitItem();
}

// Stepping back from car 0 gives -1, which wraps to the last car: 4 in a list of five. An empty
// list leaves -1, which shownEntry turns into null.
void ItemSelectionManager::OnPrevItemClick() {
  counter -= 1;
  playBtnSound();
  if (counter < 0) counter = static_cast<int>(itemsList.size()) - 1;
  InitItem();
}

void ItemSelectionManager::OnPurchaseBtnClick() {
  playBtnSound();
  ItemAttributes* e = shownEntry();
  if (!e) return;
  const int c = GC::GetIntegerKeyValue(GC::CoinsKey);
  const int g = GC::GetIntegerKeyValue(GC::GoldKey);
  const int m = GC::GetIntegerKeyValue(GC::GemsKey);
  const PriceAttributes& p = e->itemPrice;
  // All three balances must cover their part, and an exact match is enough. With 500 coins and 1
  // gold, a price of 300 coins and 2 gold is refused and nothing is deducted. Past this check none
  // of the subtractions below can go under zero.
  if (c < p.cashValue || g < p.goldValue || m < p.gemsValue) {
    GC::SetIntegerKeyValue(e->itemName, 0);
    ShowSorryPanel();
    return;
  }
  Log::Info("Item purchased");
  {
    // The record, the balances and the ownership key are stored in one commit: a purchase is never
    // half kept.
    auto batch = PlayerPrefs::BeginBatch();
    if (garageCarsList) garageCarsList->SetCarPurchased();
    GC::SetIntegerKeyValue(GC::CoinsKey, c - p.cashValue);
    GC::SetIntegerKeyValue(GC::GoldKey, g - p.goldValue);
    GC::SetIntegerKeyValue(GC::GemsKey, m - p.gemsValue);
    GC::SetIntegerKeyValue(e->itemName, 1);
    GC::SetIntegerKeyValue(GC::SelectedItemKey, e->itemIndex);
  }
  // Runs after the batch's block has closed, and reads the new ownership key to show the select
  // button.
  InitItem();
}

void ItemSelectionManager::OnSelectBtnClick() {
  playBtnSound();
  ItemAttributes* e = shownEntry();
  if (e && GC::GetIntegerKeyValue(e->itemName) == 1) {
    Log::Info("Item Selected");
    GC::SetIntegerKeyValue(GC::SelectedItemKey, e->itemIndex);
  }
  // Makes the shown car the garage's selection again before its index is remembered on the next
  // line; OnDisable then keeps this car instead of going back to the earlier one.
  if (CarAssets* a = currentCarAssets.get()) a->Init();
  if (garageCarsList) carBeforeVisit_ = garageCarsList->selectedCarIndex;
  if (auto* mm = MainMenuController::instance.get()) mm->ShowLoadingScreen();
}

void ItemSelectionManager::OnBackBtnCLick() {
  if (auto* mm = MainMenuController::instance.get()) {
    mm->OnButtonClickSound();
    setActive(mm->ItemSelectionPanel, false);
  }
}

void ItemSelectionManager::CloseSorryPanel() {
  playBtnSound();
  setActive(SorryPanel, false);
}

void ItemSelectionManager::ShowSorryPanel() { setActive(SorryPanel, true); }

void ItemSelectionManager::OnEngineBtnClick() {
  playBtnSound();
  setActive(EnginePanel, true);
}
void ItemSelectionManager::OnbackBumperBtnClick() {
  playBtnSound();
  setActive(BackBumperPanel, true);
}
void ItemSelectionManager::OnFrontumperBtnClick() {
  playBtnSound();
  setActive(FrontBumperPanel, true);
}
void ItemSelectionManager::OnWheelBtnClick() {
  playBtnSound();
  setActive(WheelsPanel, true);
}

// Closes whichever panel it is handed, so one handler can serve them all.
void ItemSelectionManager::OnAllCloseButtonClick(GameObject& obj) {
  playBtnSound();
  obj.SetActive(false);
}

// The four variant handlers pass the index on unchanged to the car InitItem last showed, and do
// nothing when there is none.
void ItemSelectionManager::OnEngineItemClick(int _index) {
  if (CarAssets* a = currentCarAssets.get()) a->OnEngineClick(_index);
}
void ItemSelectionManager::OnFrontBumperItemClick(int _index) {
  if (CarAssets* a = currentCarAssets.get()) a->OnFrontBumperClick(_index);
}
void ItemSelectionManager::OnBackBumperItemClick(int _index) {
  if (CarAssets* a = currentCarAssets.get()) a->OnBackBumperClick(_index);
}
void ItemSelectionManager::OnWheelItemClick(int _index) {
  if (CarAssets* a = currentCarAssets.get()) a->OnWheelClick(_index);
}

void ItemSelectionManager::playBtnSound() {
  if (auto* mm = MainMenuController::instance.get()) mm->OnButtonClickSound();
}

// carBeforeVisit_ is not listed: OnEnable takes it from the garage asset at each visit.
void ItemSelectionManager::reflect(Reflector& r) {
  r("garageCarsList", garageCarsList);
  r("nextItemBtn", nextItemBtn);
  r("prevItemBtn", prevItemBtn);
  r("selectBtn", selectBtn);
  r("purchaseBtn", purchaseBtn);
  r("priceTxt", priceTxt);
  r("coinsTxt", coinsTxt);
  r("backBtn", backBtn);
  r("selectedItemNum", selectedItemNum);
  r("currentCarAssets", currentCarAssets);
  r("counter", counter);
  r("SorryPanel", SorryPanel);
  r("closeSorryPanelBtn", closeSorryPanelBtn);
  r("itemNameTxt", itemNameTxt);
  r("itemsList", itemsList);
  r("PowerUpsPanel", PowerUpsPanel);
  r("_engineBtn", _engineBtn);
  r("_backBumperBtn", _backBumperBtn);
  r("_frontBumperBtn", _frontBumperBtn);
  r("_wheelBtn", _wheelBtn);
  r("BackBumperPanel", BackBumperPanel);
  r("FrontBumperPanel", FrontBumperPanel);
  r("EnginePanel", EnginePanel);
  r("WheelsPanel", WheelsPanel);
}

}  // namespace rb::game
