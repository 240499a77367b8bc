// How automation names objects: a name or a path suffix "A/B" (an object B with an ancestor A), looked
// up in the active scene and then among the objects that survive scene loads. The first active match
// wins; when no match is active the first inactive one is returned, so that a command can say
// "inactive" instead of "absent".
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace rb::automation {

GameObject* FindObject(std::string_view name);
// Every live object, depth first: the active scene, then the survivors.
std::vector<GameObject*> AllObjects();

}  // namespace rb::automation
