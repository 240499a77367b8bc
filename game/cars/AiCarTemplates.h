// The drive of a computer-driven car's template: the path-finding agent ("path") that steers the car's
// rigid body over the arena's navigation mesh and turns it to face its motion, and the destination
// setter ("destinationSetter") through which AI_Controller points it at a target. BuildAiCarTemplate
// (CarTemplates.h) adds them after the AI_Controller, so that the controller's physics step, which
// mirrors canMove onto the agent, runs before the agent's own.
//
//   auto& ai = root.AddComponent<AI_Controller>();
//   AddAiDrive(root, car.speed);
#pragma once

#include "engine/core/Core.h"
#include "engine/nav/Nav.h"

namespace rb::game {

// Adds the agent (top speed `topSpeed`, world units per second; the arena population sets each spawned
// car's own) and its destination setter, without a target: the car stands until Init gives it one.
PathAgent& AddAiDrive(GameObject& root, float topSpeed);

// The top speed of a spawned computer-driven car: its agent's maxSpeed. False when it has no agent.
bool SetAiTopSpeed(GameObject& car, float speed);

}  // namespace rb::game
