// Turns a component's data model (its reflect() list) into JSON for the `inspect` command:
// numbers and texts as themselves, Vec2/Vec3 as [x, y(, z)], colours as {"r","g","b","a"}, handles as
// the path of the object they point at (null when absent), assets as their path, arrays and records
// nested.
#pragma once

#include "engine/automation/Json.h"
#include "engine/core/Component.h"

namespace rb::automation {

Json ReflectToJson(Component& component);
// The path used for a handle's target: the object's path, or null when the target is gone.
Json HandleTarget(const RefBase& ref);

}  // namespace rb::automation
