/*
 * Answers ownership from the integer stored under the car's name, not from the record's
 * isCarPurchased, and resolves an unowned choice to an owned car.
 */
#include "game/garage/CarOwnership.h"

#include "game/state/GameConfiguration.h"

namespace rb::game {

bool IsCarOwned(const GarageCarsList& garage, int index) {
  // Answered before the range check, so car 0 counts as owned even in an empty list.
  if (index == 0) return true;
  if (index < 0 || static_cast<size_t>(index) >= garage.carsDatas.size()) return false;
  const auto& record = garage.carsDatas[static_cast<size_t>(index)];
  return record && GameConfiguration::GetIntegerKeyValue(record->vehicleName) == 1;
}

int OwnedCarOrFallback(const GarageCarsList& garage, int index) {
  if (IsCarOwned(garage, index)) return index;
  const int lastSelected = GameConfiguration::GetIntegerKeyValue(GameConfiguration::SelectedItemKey);
  return IsCarOwned(garage, lastSelected) ? lastSelected : 0;
}

}  // namespace rb::game
