/*
 * Runs the star rating from pick to close: review() stores and paints the choice and enables the
 * submit button, then submit() or Cancel() records the answer and has UiController close the
 * panel.
 */
#include "game/social/RateUs_Panel.h"

#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "game/hud/PlaySound.h"
#include "game/hud/UiController.h"
#include "game/menus/GameSettings.h"
#include "game/state/GameConfiguration.h"

namespace rb::game {

namespace {
void clickSound() { PlaySound(SoundType::btn_click); }
void colour(const Ref<Button>& b, Color c) {
  if (Button* btn = b.get())
    if (auto* img = btn->GetComponent<Image>()) img->color = c;
}
}  // namespace

void RateUs_Panel::Start() {
  // The listeners hold a Ref and check it, so a click after the component is gone does nothing.
  Ref<RateUs_Panel> self(this);
  if (Button* b = closeBtn.get())
    b->onClick.AddListener([self] {
      if (auto* me = self.get()) me->Cancel();
    });
  if (Button* b = submitbtn.get())
    b->onClick.AddListener([self] {
      if (auto* me = self.get()) me->submit();
    });
}

void RateUs_Panel::review(int _stars) {
  stars = _stars;
  clickSound();
  // All stars turn white first, so going from 5 down to 2 leaves just two yellow. The bound on
  // size covers a number above the button count.
  for (const auto& b : starButtons) colour(b, Color::White());
  for (int i = 0; i < stars && i < static_cast<int>(starButtons.size()); ++i)
    colour(starButtons[static_cast<size_t>(i)], Color::Yellow());
  if (Button* b = submitbtn.get()) b->interactable = true;
}

void RateUs_Panel::submit() {
  if (stars >= 4) {
    Platform::OpenURL(GameSettings::Get().ProductPageUrl());
    // Invoke finds the method by name, so panelactive must stay in the header's RB_INVOKE_TABLE.
    Invoke("panelactive", 0.009f);
  } else {
    Invoke("panelactive", 0.006f);
  }
  GameConfiguration::SetIntegerKeyValue(GameConfiguration::ReviewedKey, 1);
}

void RateUs_Panel::panelactive() {
  if (auto* ui = UiController::instance.get()) ui->CloseRateUsPanel();
}

void RateUs_Panel::Cancel() {
  GameConfiguration::SetIntegerKeyValue(GameConfiguration::ReviewedKey, 1);
  clickSound();
  if (auto* ui = UiController::instance.get()) ui->CloseRateUsPanel();
}

void RateUs_Panel::reflect(Reflector& r) {
  r("stars", stars);
  r("closeBtn", closeBtn);
  r("submitbtn", submitbtn);
  r("starButtons", starButtons);
}

}  // namespace rb::game
