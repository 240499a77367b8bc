// The garage's four upgrade-part panels: for one part kind, a frame at the right of the screen (the
// car stays in view for the previews) over a faint backdrop that keeps the rest of the garage from
// being pressed while it is open. One button per variant with its picture, price and badges; buy and
// fit buttons; a close button.
#pragma once

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"
#include "game/Types.h"
#include "game/garage/AssetsSelectionPanel.h"
#include "game/garage/ItemSelectionManager.h"

namespace rb::game::garage {

// Names: "EnginePanel", "FrontBumperPanel", "BackBumperPanel", "WheelsPanel".
const char* PartPanelName(ItemType kind);

// Builds the hidden panel of `kind` under `screen`, wired to the browser `ism` for previews and for
// its close button, with `sorryPanel` as its not-enough-coins panel.
AssetsSelectionPanel& BuildPartPanel(Scene& s, GameObject& screen, ItemType kind, ItemSelectionManager& ism,
                                     GameObject& sorryPanel);

}  // namespace rb::game::garage
