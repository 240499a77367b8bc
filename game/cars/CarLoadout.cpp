#include "game/cars/CarLoadout.h"

#include "game/cars/PlayerController.h"
#include "game/garage/CarsData.h"
#include "game/menus/FlagsList.h"
#include "game/state/GameConfiguration.h"

namespace rb::game {

CarLoadout CarLoadout::Of(const GarageCarsList& garage, const FlagsList* flags, int flagIndex) {
  CarLoadout l;
  l.car = garage.selectedCarIndex;
  // Without a selected car (nothing shown in the garage yet) every part is the basic one.
  l.partLevels = garage.GetSelectedItemsIndex();
  if (flags) {
    const std::vector<SpritePtr> all = flags->GetAllFlagsSprite();
    if (flagIndex >= 0 && static_cast<size_t>(flagIndex) < all.size()) {
      l.flagIndex = flagIndex;
      l.flag = all[static_cast<size_t>(flagIndex)];
    }
  }
  return l;
}

CarLoadout CarLoadout::OfTheRun() {
  const int flag = GameConfiguration::GetIntegerKeyValue(GameConfiguration::UserFlagKey);
  std::shared_ptr<GarageCarsList> garage = GarageCarsList::Get();
  std::shared_ptr<FlagsList> flags = FlagsList::Shared();
  if (!garage) return Of(GarageCarsList{}, flags.get(), flag);
  return Of(*garage, flags.get(), flag);
}

GameObject& SpawnPlayerCar(GameObject& carTemplate, const CarLoadout& loadout) {
  // The copy is made asleep, given its loadout, then woken as Instantiate would have woken it.
  const bool active = carTemplate.activeSelf();
  carTemplate.SetActive(false);
  GameObject& car = Instantiate(carTemplate);
  carTemplate.SetActive(active);
  if (auto* player = car.GetComponent<PlayerController>()) player->TakeLoadout(loadout);
  car.SetActive(active);
  return car;
}

}  // namespace rb::game
