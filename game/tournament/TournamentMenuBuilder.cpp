/*
 * Builds the tournament menu from the content and hands its parts to the TournamentMenuHandler.
 * One loop makes a carousel slide per cup, a second one makes a page per cup inside a single
 * shared detail dialog. Both follow the order of content.tournaments, so a cup's index is the same
 * in TournamentsBtn, tournamentNames, tournamentsDetails and the stored selection. The slides and
 * the close button get their click actions here; Play, Back and Join are only stored, and the
 * handler binds them when it starts.
 */
#include "game/tournament/TournamentMenuBuilder.h"

#include "engine/ui/Ui.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/ui/MenuWidgets.h"
#include "game/tournament/BracketRules.h"
#include "game/tournament/TournamentContent.h"
#include "game/tournament/TournamentMenuHandler.h"

namespace rb::game {

using namespace menus;
using ui::Rect;

namespace {

constexpr Vec2 kSlideSize{600, 360};
// The name's text box is made 16 units lower than the band, so 74 units high, and starts 6 units
// below the slide's top edge.
constexpr float kSlideBand = 90;  // panel_small's header band
constexpr Vec2 kDialogSize{780, 500};

// Plural(1, "ROUND", "ROUNDS") gives "1 ROUND"; other numbers, 0 included, take the plural.
std::string Plural(int n, const char* one, const char* many) { return Concat(n, " ", n == 1 ? one : many); }

// A slide: the cup's name on the band, its banner, its stages; the lock overlay is its last child.
GameObject& MakeSlide(Scene& s, Carousel& carousel, TournamentMenuHandler& menu, const TournamentSpec& t,
                      int i) {
  // The handler finds the front slide by comparing this object name, so it has to differ from
  // slide to slide.
  Button& slide = ui::MakeButton(s, carousel, Concat("Tournament_", i), Rect::Centered({0, 0}, kSlideSize),
                                 UiSprite("panel_small.svg"));
  Text& name =
      ui::MakeText(s, slide, "NameTxt",
                   Rect::Anchored({0.5f, 1}, {0, -6}, {kSlideSize.x - 40, kSlideBand - 16}), t.name, 44);
  name.color = colors::Title;
  name.wrap = false;
  Image& banner =
      ui::MakeImage(s, slide, "HeaderImg", Rect::Centered({0, 10}, {520, 130}), Sprite::Load(t.header));
  banner.preserveAspect = true;
  // A cup of 3 stages reads "3 ROUNDS", a middle dot (the two UTF-8 bytes), then "7 RIVALS": 8
  // competitors less the player.
  const int stages = t.numberOfMatches;
  Text& info =
      ui::MakeText(s, slide, "StagesTxt", Rect::Anchored({0.5f, 0}, {0, 22}, {kSlideSize.x - 40, 44}),
                   Concat(Plural(stages, "ROUND", "ROUNDS"), "  \xC2\xB7  ",
                          Plural(bracket::CompetitorCount(stages) - 1, "RIVAL", "RIVALS")),
                   28);
  info.color = colors::Body;
  info.wrap = false;

  GameObject& lock = ui::MakePanel(s, slide, "Lock", Rect::Stretch(6), nullptr, {0.01f, 0.02f, 0.08f, 0.62f});
  // The overlay covers nearly the whole slide. It must not catch the click itself, because a click
  // on a locked slide has to reach the button for the lock message to appear.
  lock.GetComponent<Image>()->raycastTarget = false;
  ui::MakeImage(s, lock, "LockIcon", Rect::Centered({0, 10}, {110, 110}), UiSprite("lock.svg"));
  // Each slide writes the same number here, since all are built alike. A child added before the
  // lock on some slides only would make the handler hide the wrong object on the others.
  menu.lockIndex = lock.transform().GetSiblingIndex();

  // The listener keeps a checked reference to the handler and its own copy of i, as both outlive
  // this function's locals.
  slide.onClick.AddListener([ref = Ref<TournamentMenuHandler>(&menu), i] {
    if (ref) ref->Select_Tournament(i);
  });
  return slide.gameObject();
}

// One cup's page of the detail dialog: its name on the band, description, rounds and prize.
TournamentsDetails MakeDetails(Scene& s, GameObject& frame, const TournamentSpec& t, int i) {
  TournamentsDetails d;
  d.tournamentCost = t.tournamentCost;
  d.tournamentRewards = t.tournamentRewards;
  GameObject& page = ui::MakeGroup(s, frame, Concat("tournamentDetailsPanel_", i), Rect::Stretch());
  // A quarter of the dialog's height, 125 units, is taken as the header band; the name box is 117
  // high.
  const float band = kDialogSize.y * 0.25f;
  Text& name = ui::MakeText(s, page, "NameTxt",
                            Rect::Anchored({0.5f, 1}, {0, -4}, {kDialogSize.x - 140, band - 8}), t.name, 42);
  name.color = Color::White();
  name.wrap = false;
  ui::MakeText(s, page, "DescriptionTxt", Rect::Centered({0, 66}, {kDialogSize.x - 90, 90}), t.description,
               28)
      .color = colors::Body;
  const int stages = t.numberOfMatches;
  Text& rounds = ui::MakeText(s, page, "RoundsTxt", Rect::Centered({0, -8}, {kDialogSize.x - 90, 40}),
                              Concat(Plural(stages, "ROUND", "ROUNDS"), " AGAINST ",
                                     Plural(bracket::CompetitorCount(stages) - 1, "RIVAL", "RIVALS")),
                              28);
  rounds.color = colors::Muted;
  rounds.wrap = false;
  Text& prize = ui::MakeText(s, page, "PrizeTxt", Rect::Centered({-110, -70}, {160, 60}), "PRIZE", 34,
                             TextAnchor::MiddleRight);
  prize.color = colors::Body;
  ui::MakeImage(s, page, "CoinIcon", Rect::Centered({4, -70}, {52, 52}), UiSprite("coin.svg"));
  // Left empty: ShowDetailsPanel writes tournamentRewards into it each time the page is opened.
  Text& reward = ui::MakeText(s, page, "rewardsTxt", Rect::Centered({146, -70}, {200, 60}), "", 44,
                              TextAnchor::MiddleLeft);
  reward.color = colors::Title;
  reward.wrap = false;
  d.rewardsTxt = &reward;
  d.tournamentDetailsPanel = &page;
  // Pages lie on top of each other in the same frame, so each starts hidden and the handler shows
  // one at a time.
  page.SetActive(false);
  return d;
}

}  // namespace

GameObject& BuildTournamentPanel(Scene& s, Transform& canvas) {
  const TournamentContent& content = TournamentContent::Get();
  GameObject& screen = MakeScreen(s, canvas, "TournamentPanel");
  auto& menu = screen.AddComponent<TournamentMenuHandler>();
  MakeHeader(s, screen, "TOURNAMENT");
  menu.backBtn = &MakeBackButton(s, screen);
  menu.Coins = &MakeCoinCounter(s, screen, "CoinCounter", Rect::Anchored({1, 1}, {-16, -18}, {230, 64}));
  menu.Coins->gameObject().name = "Coins";

  Carousel& carousel = ui::MakeCarousel(s, screen, "TournamentSlides", Rect::Centered({0, 50}, kSlideSize));
  carousel.spacing = 400;
  carousel.sideScale = 0.62f;
  menu.slidesParent = &carousel.gameObject();
  // Moving the first slide to the end afterwards changes the carousel's child order but not these
  // lists: with three cups the children stand 1, 2, 0 while TournamentsBtn stays 0, 1, 2.
  for (size_t i = 0; i < content.tournaments.size(); ++i) {
    menu.TournamentsBtn.emplace_back(
        &MakeSlide(s, carousel, menu, content.tournaments[i], static_cast<int>(i)));
    menu.tournamentNames.push_back(content.tournaments[i].name);
  }
  // The first cup starts in front.
  if (!menu.TournamentsBtn.empty()) menu.TournamentsBtn.front()->transform().SetAsLastSibling();
  AddCarouselArrows(s, screen, carousel, 590, 50);

  // At the bottom of the safe area, above the banner's strip (the menu canvas is placed in it).
  Button& play = MakeLabelButton(s, screen, "PlayBtn", Rect::Anchored({0.5f, 0}, {0, 40}, {300, 90}),
                                 ButtonColor::Green, "PLAY", 44);
  AddPulse(play.gameObject());
  ui::MarkMainAction(play);
  menu.PlayBtn = &play;

  // Title and text stay empty because each cup's page brings its own.
  Dialog details = MakeDialog(s, screen, "TournamentDetailPanel", "", "", kDialogSize);
  menu.TournamentDetailPanel = details.panel;
  for (size_t i = 0; i < content.tournaments.size(); ++i)
    menu.tournamentsDetails.push_back(
        MakeDetails(s, *details.frame, content.tournaments[i], static_cast<int>(i)));
  // Join belongs to the frame, not to a page, so one button serves all cups and acts on the
  // handler's current selection. Its centre is 66 units above the dialog's lower edge, which
  // leaves 22 units below the button.
  menu.joinBtn =
      &MakeLabelButton(s, *details.frame, "joinBtn", Rect::Centered({0, -kDialogSize.y / 2 + 66}, {300, 88}),
                       ButtonColor::Green, "JOIN", 40);
  AddPulse(menu.joinBtn->gameObject());
  ui::MarkMainAction(*menu.joinBtn);
  Button& close = MakeIconButton(s, *details.frame, "closeBtn", Rect::Anchored({1, 1}, {-14, -14}, {72, 72}),
                                 "icon_close.svg", ButtonColor::Red);
  // Closing hides the whole dialog and leaves the page inside it as it was; the next
  // ShowDetailsPanel resets the pages. A missing main menu costs the click sound, not the closing.
  close.onClick.AddListener([panel = Ref<GameObject>(details.panel)] {
    if (auto* mm = MainMenuController::instance.get()) mm->OnButtonClickSound();
    if (panel) panel->SetActive(false);
  });

  screen.SetActive(false);
  return screen;
}

}  // namespace rb::game
