#include "game/state/PointsSystem.h"

#include "game/state/Coins.h"
#include "game/state/GameConfiguration.h"

namespace rb::game {

int PointsSystem::GetXpPoints() {
  xpPoints = GameConfiguration::GetIntegerKeyValue(GameConfiguration::CoinsKey);
  return xpPoints;
}

void PointsSystem::SetXpPoints(int valueToBeAdded) {
  const int before = GetXpPoints();
  Log::Info("Points Before Addition : ", before, "_____ THis is the points to be added : ", valueToBeAdded);
  // A balance beyond the 32-bit range would wrap to its opposite sign; it stops at the limit instead.
  AddCoins(valueToBeAdded);
  Log::Info("Points After Addition : ", GetXpPoints());
}

void PointsSystem::Awake() {
  // The first component of a run stays the instance. A later copy (each battle scene brings one) would
  // otherwise pile up among the survivors, one per battle; it removes itself and leaves its object to
  // its own scene.
  if (instance && instance.get() != this) {
    Destroy(*this);
    return;
  }
  instance = this;
  SceneManager::DontDestroyOnLoad(gameObject());
}

}  // namespace rb::game
