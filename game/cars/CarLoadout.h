// CarLoadout: what the player's car is given when it is spawned: which garage car it is, the level of
// each of its four fitted parts (the numbers the car's upgrade rules raise from) and the driver's flag.
// A plain value: the match controller builds it from the garage record and the stored profile and
// spawns the car with it; the car reads nothing of the garage or the flags itself.
//
//   CarLoadout loadout = CarLoadout::Of(*garage, flags.get(), storedFlagIndex);
//   GameObject& car = SpawnPlayerCar(*carTemplate, loadout);   // the car wakes with it
#pragma once

#include <array>

#include "engine/core/Core.h"
#include "engine/render/Sprite.h"

namespace rb::game {

class GarageCarsList;
class FlagsList;

struct CarLoadout {
  // The order of partLevels: back bumper, front bumper, engine, wheels (the garage's fitted order).
  enum Part { kBackBumper = 0, kFrontBumper = 1, kEngine = 2, kWheels = 3 };

  int car = 0;                      // position of the car in the garage (cars.json order)
  std::array<int, 4> partLevels{};  // the fitted variant of each part kind, 0 the basic part
  int flagIndex = -1;               // the driver's flag: its position in the flags list, -1 none
  SpritePtr flag;                   // that flag's picture

  // The selected car of a garage record, with the flag at `flagIndex` of `flags` (none when the
  // index is not a position of the list, or without a list).
  static CarLoadout Of(const GarageCarsList& garage, const FlagsList* flags, int flagIndex);
  // The run's own selection and profile (the garage asset, the flags asset, the stored flag): for a
  // car placed without a loadout, as a test or a tool places one.
  static CarLoadout OfTheRun();
};

// A copy of a player car template that wakes already holding `loadout` (its Awake sees the flag, its
// first frame fits the parts). Placed like Instantiate places a copy, at the top of the active scene.
GameObject& SpawnPlayerCar(GameObject& carTemplate, const CarLoadout& loadout);

}  // namespace rb::game
