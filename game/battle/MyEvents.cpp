/*
 * Relays the component's enable and disable callbacks synchronously to the bound listeners.
 */
#include "game/battle/MyEvents.h"

namespace rb::game {

void MyEvents::OnEnable() { OnStart.Invoke(); }

void MyEvents::OnDisable() { OnHide.Invoke(); }

}  // namespace rb::game
