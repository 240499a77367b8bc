/*
 * Lays out the main menu's own screen and stores its buttons in the MainMenuController's fields.
 * Most buttons get no listener here; LEVELS is the exception and calls the controller itself. A
 * small table drives the row of round link buttons along the bottom. Unlike the other screens,
 * this one is left active. The name lookup for buttons, which the settings dialog also uses, is
 * defined here as well.
 */
#include "engine/ui/Ui.h"
#include "game/menus/CoinCounter.h"
#include "game/menus/ui/MenuPanels.h"
#include "game/menus/ui/MenuWidgets.h"

namespace rb::game::menus {

// Gives the first match in the order the engine lists the children, or null when no button has the
// name, so callers must test the result.
Button* FindButtonIn(GameObject& root, std::string_view name) {
  for (Button* btn : root.GetComponentsInChildren<Button>(true))
    if (btn->gameObject().name == name) return btn;
  return nullptr;
}

GameObject& BuildMainMenuPanel(MenuBuild& b) {
  Scene& s = b.s;
  MainMenuController& mm = b.mm;
  GameObject& panel = MakeScreen(s, b.canvas, "MainMenuPanel");
  mm.MainMenuPanel = &panel;

  // Profile card: the flag is the button; its first child shows the name.
  GameObject& card = ui::MakePanel(s, panel, "ProfileCard", ui::Rect::Anchored({0, 1}, {16, -14}, {300, 92}),
                                   nullptr, {0.02f, 0.04f, 0.12f, 0.72f});
  // The card is only a backdrop; the flag button on it is what takes clicks.
  card.GetComponent<Image>()->raycastTarget = false;
  Button& profile =
      ui::MakeButton(s, card, "profileBtn", ui::Rect::Anchored({0, 0.5f}, {12, 0}, {102, 68}), nullptr);
  profile.GetComponent<Image>()->preserveAspect = true;
  // Made before the hint because the name must be the button's first child. It hangs outside the
  // flag, from 6 to 166 units right of it, and so ends 20 units inside the 300-wide card.
  Text& name = ui::MakeText(s, profile, "NameTxt", ui::Rect::Anchored({1, 0.5f}, {166, 10}, {160, 44}), "",
                            28, TextAnchor::MiddleLeft);
  name.wrap = false;
  ui::MakeText(s, profile, "HintTxt", ui::Rect::Anchored({1, 0.5f}, {166, -22}, {160, 28}), "PROFILE", 18,
               TextAnchor::MiddleLeft, colors::Muted);
  mm.profileBtn = &profile;

  Text& coins = MakeCoinCounter(s, panel, "CoinCounter", ui::Rect::Anchored({1, 1}, {-16, -18}, {230, 64}));
  // MakeCoinCounter returns the number's text, so the component goes one level up, on the box that
  // holds it.
  coins.gameObject().transform().parent()->gameObject().AddComponent<CoinCounter>().coinsTxt = &coins;

  Button& watch =
      MakeLabelButton(s, panel, "watchVideoBtn", ui::Rect::Anchored({1, 1}, {-16, -96}, {230, 70}),
                      ButtonColor::Yellow, "FREE COINS", 24);
  ui::MakeImage(s, watch, "Icon", ui::Rect::Anchored({0, 0.5f}, {18, 2}, {36, 36}),
                UiSprite("icon_video.svg"));
  // The label takes the part of the button right of the icon.
  auto* label = watch.GetComponentInChildren<Text>()->GetComponent<RectTransform>();
  // These values are relative to the 230-wide button: the label becomes 160 wide and its centre
  // moves 24 to the right, so it starts at -56 from the middle, 5 units after the icon ends at
  // -61.
  label->sizeDelta = {-70, -8};
  label->anchoredPosition = {24, 0};
  mm.watchVideoBtn = &watch;

  Image& logo = ui::MakeImage(s, panel, "Logo", ui::Rect::Anchored({0.5f, 1}, {0, -84}, {640, 185}),
                              UiSprite("logo.svg"));
  logo.preserveAspect = true;

  Button& start = MakeLabelButton(s, panel, "StartBtn", ui::Rect::Centered({0, -40}, {380, 116}),
                                  ButtonColor::Green, "PLAY", 56);
  AddPulse(start.gameObject());
  ui::MarkMainAction(start);
  mm.StartBtn = &start;
  Button& levels = MakeLabelButton(s, panel, "LevelsBtn", ui::Rect::Centered({0, -172}, {300, 88}),
                                   ButtonColor::Blue, "LEVELS", 36);
  // LEVELS takes the same path as a start click and has no field in the controller, so its
  // listener is attached here.
  levels.onClick.AddListener([ref = Ref<MainMenuController>(&mm)] {
    if (ref) ref->OnStartBtnClick();
  });

  struct Link {
    const char* name;
    const char* icon;
    Ref<Button>* field;
  };
  // The order sets the positions: the first three go left, the last two right. The loop's bound of
  // 5 and the split at 3 have to change with this table.
  const Link links[] = {
      {"settingsBtn", "icon_settings.svg", &mm.settingsBtn},
      {"privacyBtn", "icon_privacy.svg", &mm.privacyBtn},
      {"rateUsBtn", "icon_star.svg", &mm.rateUsBtn},
      {"moreGamesBtn", "icon_more_games.svg", &mm.moreGamesBtn},
      {"shareGameBtn", "icon_share.svg", &mm.shareGameBtn},
  };
  // Three at the lower left, two beside the exit button: the bottom centre stays free for the banner.
  for (int i = 0; i < 5; ++i) {
    const Link& l = links[i];
    const bool left = i < 3;
    // Buttons are 92 wide and 106 apart, a gap of 14. On the left x is 20, 126 and 232; on the
    // right i = 3 gives -232 and i = 4 gives -126, which leaves -20 for the exit button.
    const ui::Rect at = left ? ui::Rect::Anchored({0, 0}, {20.0f + 106.0f * i, 20}, {92, 92})
                             : ui::Rect::Anchored({1, 0}, {-20.0f - 106.0f * (5 - i), 20}, {92, 92});
    *l.field = &MakeIconButton(s, panel, l.name, at, l.icon);
  }
  mm.exitBtn = &MakeIconButton(s, panel, "exitBtn", ui::Rect::Anchored({1, 0}, {-20, 20}, {92, 92}),
                               "icon_exit.svg", ButtonColor::Red);
  return panel;
}

}  // namespace rb::game::menus
