/*
 * Opens the product page when the Button on its object is pressed; unlike RateUs_Panel, it leaves
 * ReviewedKey alone.
 */
#include "game/social/RateUs.h"

#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "game/menus/GameSettings.h"

namespace rb::game {

void RateUs::Start() {
  if (auto* b = GetComponent<Button>()) b->onClick.AddListener(Bind(this, &RateUs::rate_us));
}

void RateUs::rate_us() { Platform::OpenURL(GameSettings::Get().ProductPageUrl()); }

}  // namespace rb::game
