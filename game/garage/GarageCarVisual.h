// The garage's car pictures, built from the same art as the battle's car templates: a car's visual
// with every part variant under its holder (CarAssets), and the small part pictures on the part
// buttons (a faint car with one part drawn over it).
#pragma once

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"
#include "game/content/CarsCatalog.h"
#include "game/garage/CarAssets.h"

namespace rb::game::garage {

// The car's visual, named after the car and filling `parent`'s rectangle, drawn bottom to top: wheels,
// body, back bumper, front bumper, engine. Only the base variant of each kind is shown at first.
CarAssets& BuildCarVisual(Scene& s, ui::Parent parent, const PlayerCarSpec& car);

// A picture of one part variant on a faint copy of the car on show, filling `rect` in `parent`.
GameObject& MakePartPicture(Scene& s, ui::Parent parent, std::string name, const ui::Rect& rect,
                            ItemType kind, int variant);

}  // namespace rb::game::garage
