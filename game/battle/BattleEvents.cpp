#include "game/battle/BattleEvents.h"

namespace rb::game {

BattleEvents& BattleEvents::Of(const Component& c) {
  // Every object of a scene (templates included) knows its scene; the active one is a safe fallback.
  Scene* scene = c.gameObject().scene();
  return (scene ? *scene : SceneManager::GetActiveScene()).Service<BattleEvents>();
}

}  // namespace rb::game
