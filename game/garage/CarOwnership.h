// Which garage cars the player owns, and which car a battle may be fought in. Car 0 is the starter
// car and always owned; any other car is owned once bought (its ownership key, exactly the car's name,
// holds 1), the rule the car browser shows.
//
//   const int car = OwnedCarOrFallback(*garage, garage->selectedCarIndex);
#pragma once

#include "game/garage/CarsData.h"

namespace rb::game {

bool IsCarOwned(const GarageCarsList& garage, int index);

// `index` when that car is owned; else the car last selected in the garage (SelectedItemKey) when it
// is owned; else the starter car 0.
int OwnedCarOrFallback(const GarageCarsList& garage, int index);

}  // namespace rb::game
