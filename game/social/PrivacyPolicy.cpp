/*
 * Listens to the Button beside it, if there is one, and reads the policy address from GameSettings
 * at each press.
 */
#include "game/social/PrivacyPolicy.h"

#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "game/menus/GameSettings.h"

namespace rb::game {

void PrivacyPolicy::Start() {
  if (auto* b = GetComponent<Button>()) b->onClick.AddListener(Bind(this, &PrivacyPolicy::Privacy_Policy));
}

void PrivacyPolicy::Privacy_Policy() { Platform::OpenURL(GameSettings::Get().PrivacyPolicyUrl()); }

}  // namespace rb::game
