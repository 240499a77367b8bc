// Navigation over Recast/Detour: a navigation mesh per arena and path-following agents that drive their
// object's Rigidbody2D. Include this header; it is the module's documentation.
//
// Setting up (the battle scene, once its arena's walls and obstacles exist)
//   auto& mesh = scene.Service<NavMesh>();
//   mesh.BuildFromColliders(arena.transform(), NavAgentRadiusFor({1.0f, 0.6f}));  // logs and returns
//                                                                                 // false on failure
//   auto& car = ...;                                   // Rigidbody2D and colliders as in Physics.h
//   auto& agent = car.AddComponent<PathAgent>();
//   agent.maxSpeed = 3;
//   car.AddComponent<DestinationSetter>().target = player.transform();
//
// The mesh
//   - Built from a floor rectangle (the bounds of the walls) minus the obstacles, each grown by the agent
//     radius: boxes, circles, polygons (convex or not) and wall segments, in world units. Game (x, y)
//     maps to Recast's (x, 0, y). NavBuildInput::FromColliders collects the non-trigger colliders of an
//     arena that have no body or a static one. Building a 14 x 8 arena takes a few milliseconds.
//   - Rebuilding replaces it; agents notice and plan again. Without a built mesh (or with a failed
//     build) agents steer straight at their destination.
//
// PathAgent, each physics step (its FixedUpdate, before the physics step)
//   1. takes its DestinationSetter's target position, if it has one;
//   2. keeps a corridor of mesh polygons to the destination: the destination moving a little slides
//      the corridor's end, moving far (1 unit) or for long (1 s) plans afresh, as does a mesh rebuilt
//      or the agent pushed far off its corridor. A destination off the mesh is replaced by the nearest
//      reachable point, so an agent may stand a little short of a target inside an obstacle's margin;
//   3. steers at the next corner with maxSpeed (slower over the last slowdownDistance, and while
//      facing away from its way), changing the body's velocity by at most acceleration per second, and
//      turns the object's x axis towards its motion at turnSpeed (through the body's angular velocity;
//      directly when the body has freezeRotation);
//   4. stands within stoppingDistance of the destination, and when it has none.
//   canMove cleared (or the component disabled): the agent stops at once (velocity and turning zeroed)
//   unless something else changed the body's velocity since the agent last did (a bounce, an impulse),
//   and then leaves the body to physics until canMove is set again. Cars avoid each other only through
//   physics contacts; walls stop what the mesh does not.
//   stuckSeconds() counts how long it has wanted to move but made almost no progress.
//
// Debug view: DrawNavDebug adds the mesh polygons and each agent's path to a DebugDraw (see
// engine/physics/DebugDraw.h).
#pragma once

#include "engine/nav/DestinationSetter.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/PathAgent.h"
#include "engine/physics/DebugDraw.h"

namespace rb {

// The scene's navigation mesh outlines, then each of its agents' paths and destinations.
void DrawNavDebug(const Scene& scene, DebugDraw& draw);

}  // namespace rb
