/*
 * Equips a car root with its path-finding drive and changes the top speed later through the
 * agent's maxSpeed.
 */
#include "game/cars/AiCarTemplates.h"

#include <cmath>

namespace rb::game {

PathAgent& AddAiDrive(GameObject& root, float topSpeed) {
  auto& agent = root.AddComponent<PathAgent>();
  agent.maxSpeed = topSpeed;
  root.AddComponent<DestinationSetter>();
  return agent;
}

bool SetAiTopSpeed(GameObject& car, float speed) {
  auto* agent = car.GetComponent<PathAgent>();
  if (!agent) return false;
  // NaN, infinity and negatives are refused while 0 passes; the result stays true because it tells
  // whether an agent exists.
  if (!std::isfinite(speed) || speed < 0) {
    Log::Error("Top speed of '", car.name, "' is not a usable number (", speed, "); it keeps ",
               agent->maxSpeed);
    return true;
  }
  agent->maxSpeed = speed;
  return true;
}

}  // namespace rb::game
