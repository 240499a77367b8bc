/*
 * Hooks the Button on its own object so that a press opens the developer page; without one, Start
 * does nothing.
 */
#include "game/social/MoreGames.h"

#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "game/menus/GameSettings.h"

namespace rb::game {

void MoreGames::Start() {
  if (auto* b = GetComponent<Button>()) b->onClick.AddListener(Bind(this, &MoreGames::More_Games));
}

void MoreGames::More_Games() { Platform::OpenURL(GameSettings::Get().DeveloperPageUrl()); }

}  // namespace rb::game
