#include "engine/ui/Ui.h"
#include "game/menus/ModeSelection.h"
#include "game/menus/ui/MenuPanels.h"
#include "game/menus/ui/MenuWidgets.h"

namespace rb::game::menus {

GameObject& BuildModeSelectionPanel(MenuBuild& b) {
  Scene& s = b.s;
  GameObject& screen = MakeScreen(s, b.canvas, "ModeSelectionPanel");
  auto& mode = screen.AddComponent<ModeSelection>();
  MakeHeader(s, screen, "SELECT MODE");
  Button& back = MakeBackButton(s, screen);
  back.onClick.AddListener([panel = Ref<GameObject>(&screen)] {
    if (auto* mm = MainMenuController::instance.get()) mm->OnButtonClickSound();
    if (panel) panel->SetActive(false);
  });
  mode.cashTxt =
      &MakeCoinCounter(s, screen, "CashCounter", ui::Rect::Anchored({1, 1}, {-16, -18}, {230, 64}));

  Carousel& carousel = ui::MakeCarousel(s, screen, "ModeSlides", ui::Rect::Centered({0, 30}, {480, 320}));
  carousel.spacing = 380;
  carousel.sideScale = 0.62f;
  mode.slidesParent = &carousel.gameObject();
  for (size_t i = 0; i < b.data.modes.size(); ++i) {
    const auto& m = b.data.modes[i];
    // The slide is the mode's button: its name is the slide's name, and a click selects the mode.
    Button& slide =
        ui::MakeButton(s, carousel, m.name, ui::Rect::Centered({0, 0}, {480, 320}), Sprite::Load(m.slide));
    auto& band = ui::MakeImage(s, slide, "TitleBand", ui::Rect::Anchored({0.5f, 0}, {0, 10}, {460, 64}),
                               nullptr, {0.02f, 0.03f, 0.10f, 0.72f});
    Text& title = ui::MakeText(s, band.gameObject(), "TitleTxt", ui::Rect::Stretch(), m.title, 40);
    title.color = colors::Title;

    const int position = static_cast<int>(i);
    slide.onClick.AddListener([ref = Ref<ModeSelection>(&mode), position] {
      if (ref) ref->OnModeBtnClicked(position);
    });
    mode.ModeBtns.emplace_back(&slide);
  }
  // The first mode starts in front; its neighbours are the last and the second.
  if (!mode.ModeBtns.empty()) mode.ModeBtns.front()->transform().SetAsLastSibling();
  // One caption under the carousel, for the slide in front.
  Text& caption = ui::MakeText(s, screen, "CaptionTxt", ui::Rect::Centered({0, -168}, {900, 40}),
                               b.data.modes.empty() ? std::string() : b.data.modes.front().caption, 28,
                               TextAnchor::MiddleCenter, colors::Body);
  caption.wrap = false;
  carousel.onFrontChanged.AddListener([text = Ref<Text>(&caption), modes = b.data.modes](GameObject& front) {
    if (!text) return;
    for (const auto& m : modes)
      if (m.name == front.name) text->text = m.caption;
  });
  // Beside the side slides: their outer edge is spacing + half their scaled width from the middle.
  AddCarouselArrows(s, screen, carousel, 580, 30);

  Button& select =
      MakeLabelButton(s, screen, "modeSelectedBtn", ui::Rect::Anchored({0.5f, 0}, {0, 26}, {320, 100}),
                      ButtonColor::Green, "SELECT", 44);
  AddPulse(select.gameObject());
  ui::MarkMainAction(select);
  mode.modeSelectedBtn = &select;
  screen.SetActive(false);
  return screen;
}

}  // namespace rb::game::menus
