/*
 * Builds the profile screen with its flag button, name field and save button, plus a flag picker
 * laid over them. The builders create the widgets and hand them to ProfileSelectionScreen, whose
 * handlers the flag and name listeners call. The flag list has to be attached to that component
 * before the picker is built, because the grid is sized and filled from it. Both the screen and
 * the picker are left inactive, each with its own switch.
 */
#include "engine/ui/Ui.h"
#include "game/menus/ProfileSelectionScreen.h"
#include "game/menus/ui/MenuPanels.h"
#include "game/menus/ui/MenuWidgets.h"

namespace rb::game::menus {

namespace {
// Eight columns: the whole list fits above the ad banner's strip on the 720-unit-high layout.
constexpr int kFlagColumns = 8;
constexpr Vec2 kFlagCell{148, 96};

GameObject& buildFlagsPanel(MenuBuild& b, GameObject& screen, ProfileSelectionScreen& profile) {
  Scene& s = b.s;
  const auto& flags = profile.flagsList->countryFlags;
  const int n = static_cast<int>(flags.size());
  // Integer division rounded up, so a part-filled last row still counts: 16 flags give 23 / 8 = 2
  // rows, 17 give 24 / 8 = 3. The frame's height follows from this.
  const int rows = (n + kFlagColumns - 1) / kFlagColumns;
  GameObject& panel = ui::MakePanel(s, screen, "flagsPanel", ui::Rect::Stretch(), nullptr, colors::Dim);
  const Vec2 size{kFlagColumns * kFlagCell.x + 60, static_cast<float>(rows) * kFlagCell.y + 104};
  GameObject& frame = ui::MakePanel(s, panel, "Frame", ui::Rect::Centered({0, -4}, size), nullptr,
                                    {0.06f, 0.09f, 0.24f, 0.97f});
  ui::MakeText(s, frame, "TitleTxt", ui::Rect::Anchored({0.5f, 1}, {0, -10}, {600, 56}), "CHOOSE YOUR FLAG",
               36)
      .color = colors::Title;
  Button& close = MakeIconButton(s, frame, "flagsCloseBtn", ui::Rect::Anchored({1, 1}, {-10, -8}, {64, 64}),
                                 "icon_close.svg", ButtonColor::Red);
  close.onClick.AddListener([p = Ref<GameObject>(&panel)] {
    if (auto* mm = MainMenuController::instance.get()) mm->OnButtonClickSound();
    if (p) p->SetActive(false);
  });
  for (int k = 0; k < n; ++k) {
    const int row = k / kFlagColumns, col = k % kFlagColumns;
    // Columns are centred on the frame: column 0 lies at -3.5 * 148 = -518 and column 7 at +518.
    // Row 0 is centred 104 below the frame's top edge, the same 104 that size.y adds for the
    // heading, so change both together.
    const float x = (static_cast<float>(col) - (kFlagColumns - 1) / 2.0f) * kFlagCell.x;
    const float y = size.y / 2 - 104 - static_cast<float>(row) * kFlagCell.y;
    Button& btn = ui::MakeButton(s, frame, Concat("Flag_", k), ui::Rect::Centered({x, y}, {96, 64}),
                                 flags[static_cast<size_t>(k)].flagSprite);
    ui::MakeText(s, btn, "NameTxt", ui::Rect::Anchored({0.5f, 0}, {0, -24}, {kFlagCell.x - 6, 22}),
                 flags[static_cast<size_t>(k)].name, 16, TextAnchor::MiddleCenter, colors::Body)
        .wrap = false;
    // k is captured by value, so each button keeps its own index. That index is the flag's place
    // in countryFlags and the button's place in _flagsBtns, since both run in the same order.
    btn.onClick.AddListener([ref = Ref<ProfileSelectionScreen>(&profile), k] {
      if (ref) ref->OnFlagBtnClick(k);
    });
    if (k == 0) ui::MarkMainAction(btn);
    profile._flagsBtns.emplace_back(&btn);
  }
  panel.SetActive(false);
  return panel;
}
}  // namespace

GameObject& BuildProfilePanel(MenuBuild& b) {
  Scene& s = b.s;
  GameObject& screen = MakeScreen(s, b.canvas, "ProfilePanel");
  b.mm.ProfilePanel = &screen;
  auto& profile = screen.AddComponent<ProfileSelectionScreen>();
  // Must come before buildFlagsPanel, which reads the flags through this pointer.
  profile.flagsList = FlagsList::Shared();
  MakeHeader(s, screen, "PROFILE");

  GameObject& card =
      ui::MakePanel(s, screen, "Card", ui::Rect::Centered({0, 20}, {860, 380}), UiSprite("panel.svg"));
  card.GetComponent<Image>()->raycastTarget = false;
  // The labels sit in the card's header band.
  ui::MakeText(s, card, "FlagLabel", ui::Rect::Centered({-230, 148}, {300, 44}), "YOUR FLAG", 32);
  Button& flag = ui::MakeButton(s, card, "userFlagBtn", ui::Rect::Centered({-230, -20}, {240, 160}), nullptr);
  ui::MakeText(s, flag, "HintTxt", ui::Rect::Anchored({0.5f, 0}, {0, -36}, {260, 30}), "TAP TO CHANGE", 20,
               TextAnchor::MiddleCenter, colors::Muted);
  profile.userFlagBtn = &flag;

  ui::MakeText(s, card, "NameLabel", ui::Rect::Centered({170, 148}, {420, 44}), "YOUR NAME", 32);
  InputField& field = ui::MakeInputField(s, card, "NameInput", ui::Rect::Centered({170, -10}, {420, 84}),
                                         UiSprite("toast.svg"), "", 16, 34);
  field.placeholder->gameObject().name = "placeHolderTxt";
  field.textComponent->gameObject().name = "userNameTxt";
  profile.placeHolderTxt = field.placeholder;
  profile.userNameTxt = field.textComponent;
  // The typed text reaches the name's text before the screen reads it.
  field.onValueChanged.AddListener([ref = Ref<ProfileSelectionScreen>(&profile)](const std::string& typed) {
    if (!ref) return;
    if (Text* t = ref->userNameTxt.get()) t->text = typed;
    ref->OnNameChange();
  });
  ui::MakeText(s, card, "NameHint", ui::Rect::Centered({170, -82}, {420, 30}), "Up to 16 letters", 20,
               TextAnchor::MiddleCenter, colors::Muted);

  Button& save = MakeLabelButton(s, screen, "SaveBtn", ui::Rect::Anchored({0.5f, 0}, {0, 34}, {300, 96}),
                                 ButtonColor::Green, "SAVE", 42);
  ui::MarkMainAction(save);
  profile.SaveBtn = &save;
  // The main menu's profile button has to exist by now for the screen to get hold of its image and
  // label. Without the button both stay unset, and without a child on it just the label does.
  if (Button* pb = b.mm.profileBtn.get()) {
    profile.profBtnImg = pb->GetComponent<Image>();
    if (pb->transform().childCount() > 0)
      profile.profBtnTxt = pb->transform().GetChild(0)->gameObject().GetComponent<Text>();
  }
  // Created after the card and the save button, so the picker is a later sibling and lies over
  // them.
  profile.flagsPanel = &buildFlagsPanel(b, screen, profile);
  screen.SetActive(false);
  return screen;
}

}  // namespace rb::game::menus
