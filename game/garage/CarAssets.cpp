/*
 * Dresses a car's visual from the shared garage list. OnEnable and Init both end in ResetCar,
 * which looks up the record by object name, selects it in the list and passes its four fitted
 * positions to the click methods. Those only switch child objects through ShowOnly, so a preview
 * writes nothing back. Without an ItemSelectionManager or its list, the visual stays as it is.
 */
#include "game/garage/CarAssets.h"

#include "game/garage/CarsData.h"
#include "game/garage/ItemSelectionManager.h"

namespace rb::game {

void CarAssets::OnEnable() { ResetCar(); }

void CarAssets::Init() { ResetCar(); }

void CarAssets::ResetCar() {
  ItemSelectionManager* ism = ItemSelectionManager::instance.get();
  if (!ism) return;
  const std::shared_ptr<GarageCarsList>& garage = ism->garageCarsList;
  if (!garage) return;
  const std::string& myName = gameObject().name;
  // The walk goes to the end: with two records of one name the later one wins.
  for (size_t i = 0; i < garage->carsDatas.size(); ++i) {
    const auto& rec = garage->carsDatas[i];
    if (!rec || rec->vehicleName != myName) continue;
    // Selecting has to come before the read below, because GetSelectedItemsIndex answers for the
    // selected car, not for record i.
    garage->SelectCarFromGarage(static_cast<int>(i));
    const std::array<int, 4> f = garage->GetSelectedItemsIndex();
    // Fitted positions {0, 2, 1, 3} show front bumper 2, engine 1 and wheels 3.
    OnBackBumperClick(f[0]);
    OnFrontBumperClick(f[1]);
    OnEngineClick(f[2]);
    OnWheelClick(f[3]);
  }
}

void CarAssets::ShowOnly(GameObject* holder, int index) {
  if (!holder) return;
  Transform& t = holder->transform();
  for (int k = 0; k < t.childCount(); ++k)
    if (Transform* c = t.GetChild(k)) c->gameObject().SetActive(k == index);
}

void CarAssets::OnEngineClick(int _index) { ShowOnly(engineParent.get(), _index); }
void CarAssets::OnFrontBumperClick(int _index) { ShowOnly(frontBumperParent.get(), _index); }
void CarAssets::OnBackBumperClick(int _index) { ShowOnly(backBumperParent.get(), _index); }

void CarAssets::OnWheelClick(int _index) {
  for (const auto& holder : wheelParent) ShowOnly(holder.get(), _index);
}

void CarAssets::reflect(Reflector& r) {
  r("carBody", carBody);
  r("engineParent", engineParent);
  r("frontBumperParent", frontBumperParent);
  r("backBumperParent", backBumperParent);
  r("wheelParent", wheelParent);
  r("currentEngine", currentEngine);
  r("currentFrontBumper", currentFrontBumper);
  r("currentBackBumpper", currentBackBumpper);
  r("currentWheels", currentWheels);
}

}  // namespace rb::game
