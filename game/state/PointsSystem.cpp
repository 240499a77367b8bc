#include "game/state/PointsSystem.h"

#include <cstdint>
#include <limits>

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
  std::int64_t sum = static_cast<std::int64_t>(before) + valueToBeAdded;
  if (sum > std::numeric_limits<int>::max()) sum = std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) sum = std::numeric_limits<int>::min();
  GameConfiguration::SetIntegerKeyValue(GameConfiguration::CoinsKey, static_cast<int>(sum));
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
