/*
 * Puts the social features into scenes that a builder has already set up. Both scene functions
 * call addPush, which gives the scene a FireBaseInit object carrying the configured topic. The
 * menu then gets a share object and three icon buttons on its settings panel, while the battle
 * gets a rate-us component wired to buttons that already exist and are looked up by name.
 */
#include "game/social/SocialScene.h"

#include <functional>

#include "engine/ui/Ui.h"
#include "game/social/FireBaseInit.h"
#include "game/social/MoreGames.h"
#include "game/social/PrivacyPolicy.h"
#include "game/social/RateUs.h"
#include "game/social/RateUs_Panel.h"
#include "game/social/ShareGame.h"
#include "game/social/SocialConfig.h"
#include "sdk/push/PushService.h"

namespace rb::game {

namespace {

using ui::Rect;

SpritePtr uiSprite(const std::string& file) { return Sprite::Load("assets/sprites/ui/" + file); }

// Searches depth first: a child's whole subtree comes before its next sibling, so a deep match in
// an early branch wins over a shallow one in a later branch. The root itself is not tested, and
// the result is null when no name matches.
GameObject* findBelow(GameObject& root, std::string_view name) {
  for (const auto& ch : root.transform().children()) {
    GameObject& g = *ch;
    if (g.name == name) return &g;
    if (GameObject* deeper = findBelow(g, name)) return deeper;
  }
  return nullptr;
}

void addPush(Scene& s) {
  // The push service's link to the main loop is made now, outside any click.
  sdk::push::PushService::Get();
  s.CreateObject("FireBaseInit").AddComponent<FireBaseInit>().TopicName = SocialConfig::Get().pushTopic;
}

// A round icon button below the settings panel's frame, on its dimmed backdrop and clear of the banner.
template <class C>
void linkButton(Scene& s, GameObject& panel, const char* name, const char* icon, float x) {
  Button& b = ui::MakeButton(s, panel, name, Rect::Anchored({0.5f, 0}, {x, 86}, {76, 76}),
                             uiSprite("button_round.svg"));
  ui::MakeImage(s, b, "Icon", Rect::Stretch(16), uiSprite(icon));
  b.gameObject().AddComponent<C>();
}

}  // namespace

void AddSocialToMenu(Scene& s, GameObject& settingsPanel) {
  s.CreateObject("ShareGame").AddComponent<ShareGame>();
  addPush(s);
  // The x offsets of -100, 0 and 100 leave 24 units between the 76-wide buttons; a wider button
  // needs wider offsets.
  linkButton<RateUs>(s, settingsPanel, "RateUs", "icon_star.svg", -100);
  linkButton<PrivacyPolicy>(s, settingsPanel, "PrivacyPolicy", "icon_privacy.svg", 0);
  linkButton<MoreGames>(s, settingsPanel, "MoreGames", "icon_more_games.svg", 100);
}

void AddSocialToBattle(Scene& s, GameObject& rateUsPanel) {
  addPush(s);
  AttachRateUsPanel(rateUsPanel);
}

RateUs_Panel& AttachRateUsPanel(GameObject& rateUsPanel) {
  auto& panel = rateUsPanel.AddComponent<RateUs_Panel>();
  if (GameObject* g = findBelow(rateUsPanel, "closeBtn")) panel.closeBtn = g->GetComponent<Button>();
  if (GameObject* g = findBelow(rateUsPanel, "submitbtn")) panel.submitbtn = g->GetComponent<Button>();
  // Numbering starts at 1 and must have no gap: with Star_1, Star_2 and Star_4 present, the loop
  // stops at 3 and binds two stars.
  for (int n = 1;; ++n) {
    GameObject* g = findBelow(rateUsPanel, Concat("Star_", n));
    Button* star = g ? g->GetComponent<Button>() : nullptr;
    if (!star) break;
    panel.starButtons.emplace_back(star);
    // The listener keeps a Ref and resolves it on each click, so it does nothing once the
    // component is gone. The star number is copied because n changes with the loop.
    star->onClick.AddListener([p = Ref<RateUs_Panel>(&panel), n] {
      if (auto* me = p.get()) me->review(n);
    });
  }
  return panel;
}

}  // namespace rb::game
