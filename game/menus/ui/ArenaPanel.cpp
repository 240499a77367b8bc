/*
 * Builds the arena selection screen: a carousel with a slide per arena, plus back and play buttons
 * and a coin counter, all handed to the ArenaSelectionHandler on the same object. The handler gets
 * the slides by reference but the lock overlay by child index, so the order in which a slide's
 * children are made matters. The screen is hidden before it is returned.
 */
#include "engine/ui/Ui.h"
#include "game/menus/ArenaSelectionHandler.h"
#include "game/menus/ui/MenuPanels.h"
#include "game/menus/ui/MenuWidgets.h"

namespace rb::game::menus {

namespace {
constexpr int kArenaLockIndex = 0;  // child 0 of each slide: the lock overlay
}

GameObject& BuildArenaSelectionPanel(MenuBuild& b) {
  Scene& s = b.s;
  GameObject& screen = MakeScreen(s, b.canvas, "ArenaSelectionPanel");
  b.mm.ArenaSelectionPanel = &screen;
  // The arena's own fields are wired before it wakes: it runs its enable set-up on the first opening.
  auto& handler = screen.AddComponent<ArenaSelectionHandler>();
  handler.ArenaSelection = &screen;
  MakeHeader(s, screen, "SELECT ARENA");
  handler.backBtn = &MakeBackButton(s, screen);
  handler.Coins =
      &MakeCoinCounter(s, screen, "CoinCounter", ui::Rect::Anchored({1, 1}, {-16, -18}, {230, 64}));

  Carousel& carousel = ui::MakeCarousel(s, screen, "ArenaSlides", ui::Rect::Centered({0, 40}, {480, 270}));
  carousel.spacing = 360;
  carousel.sideScale = 0.65f;
  handler.slidesParent = &carousel.gameObject();
  handler.lockIndex = kArenaLockIndex;
  handler.arenaPrices = b.data.arenaPrices();
  for (size_t i = 0; i < b.data.arenas.size(); ++i) {
    const auto& a = b.data.arenas[i];
    Image& slide = ui::MakeImage(s, carousel, Concat("Arena_", i), ui::Rect::Centered({0, 0}, {480, 270}),
                                 Sprite::Load(a.slide), Color::White(), true);
    // This has to stay the first child made on the slide, because lockIndex is 0; the name text
    // follows it for that reason.
    GameObject& lock =
        ui::MakePanel(s, slide.gameObject(), "Lock", ui::Rect::Stretch(), nullptr, {0, 0, 0.05f, 0.6f});
    // The overlay covers the whole slide, so it is left out of ray casting and the slide under it
    // takes the clicks.
    lock.GetComponent<Image>()->raycastTarget = false;
    ui::MakeImage(s, lock, "LockIcon", ui::Rect::Centered({0, 30}, {96, 96}), UiSprite("lock.svg"));
    ui::MakeText(s, lock, "PriceTxt", ui::Rect::Centered({0, -58}, {420, 50}), Concat("UNLOCK FOR ", a.price),
                 32)
        .color = colors::Title;
    ui::MakeText(s, slide.gameObject(), "NameTxt", ui::Rect::Anchored({0.5f, 0}, {0, -50}, {480, 44}), a.name,
                 34);
    // Entries follow the order of b.data.arenas, so entry i is the slide named Arena_i.
    handler.ArenasBtn.emplace_back(&slide.gameObject());
  }
  // The first arena starts in front.
  if (!handler.ArenasBtn.empty()) handler.ArenasBtn.front()->transform().SetAsLastSibling();
  // With neighbours centred 360 units out at 0.65 of 480, their outer edges lie at 360 + 156 =
  // 516; the 90-wide arrows start at 570 - 45 = 525, just clear of them.
  AddCarouselArrows(s, screen, carousel, 570, 40);

  Button& play = MakeLabelButton(s, screen, "PlayBtn", ui::Rect::Anchored({0.5f, 0}, {0, 26}, {320, 100}),
                                 ButtonColor::Green, "PLAY", 44);
  AddPulse(play.gameObject());
  ui::MarkMainAction(play);
  handler.PlayBtn = &play;
  screen.SetActive(false);
  return screen;
}

}  // namespace rb::game::menus
