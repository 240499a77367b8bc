/*
 * Builds the level selection screen, a grid of numbered buttons, and nests in it the arena-unlock
 * screen, the price offer and the unlock confirmation. Button clicks pass a zero-based index to
 * LevelSelectionHandler or ArenaSelectionManager, which hold the references wired here. The two
 * video offers share a builder but lead to different places: the level offer opens the main menu's
 * own offer, the arena offer plays a video at once. Nested panels are made after the grids they
 * cover, so that they are drawn in front.
 */
#include <functional>

#include "engine/ui/Ui.h"
#include "game/ads/RewardedVideo.h"
#include "game/menus/ArenaSelectionManager.h"
#include "game/menus/CoinCounter.h"
#include "game/menus/LevelSelectionHandler.h"
#include "game/menus/ui/MenuPanels.h"
#include "game/menus/ui/MenuWidgets.h"

namespace rb::game::menus {

namespace {

// Children of a level button, in this order: the number, the lock (with the price), the highlight.
constexpr int kLevelLockIndex = 1;
constexpr int kLevelHighlightIndex = 2;
constexpr int kLevelColumns = 5;
constexpr const char* kNoVideoMessage = "Rewarded video is not loaded! Please try again after few seconds!";

// A price offer: a message with a watch and a cancel button; `onWatch` is what the watch button does.
struct Offer {
  Dialog dialog;
  DialogButtons buttons;
};
// The message starts empty; both callers keep its text object in their component so that it can be
// set later. The pointers in the returned Offer refer to objects that belong to the scene.
Offer makeVideoOffer(Scene& s, GameObject& parent, std::string name, const std::string& title,
                     std::function<void()> onWatch) {
  Offer o;
  o.dialog = MakeDialog(s, parent, std::move(name), title, "");
  o.buttons = AddDialogChoices(s, o.dialog, {"watchBtn", ButtonColor::Yellow, "WATCH VIDEO"},
                               {"cancelBtn", ButtonColor::Grey, "CANCEL"});
  ui::MarkMainAction(*o.buttons.yes);
  // Only the watch button gets a listener here. The cancel button is passed on to the component by
  // the caller.
  o.buttons.yes->onClick.AddListener(std::move(onWatch));
  return o;
}

// The level price's offer leads on to the main menu's rewarded-video offer.
void offerMainMenuVideo() {
  if (auto* mm = MainMenuController::instance.get()) mm->OnWatchVideoBtnClick();
}

// The locked arena's offer has said what a video is for: WATCH VIDEO plays one at once (its coins come
// through the main menu), and with none ready it says so instead of doing nothing.
void playRewardedVideo() {
  RewardedVideo* video = RewardedVideo::Instance.get();
  // A missing video instance and a show that returns false both fall through to the message; the
  // function ends early only when the video was really started.
  if (video && video->Show_RewardedVideo()) return;
  if (auto* mm = MainMenuController::instance.get()) mm->ShowMsgPanel(kNoVideoMessage);
}

// The level screen is the parent, so this panel cannot be seen while the level selection is
// hidden, whatever its own active state.
GameObject& buildArenaUnlock(MenuBuild& b, GameObject& levelScreen) {
  Scene& s = b.s;
  GameObject& screen = MakeScreen(s, levelScreen, "ArenaUnlockPanel");
  auto& mgr = screen.AddComponent<ArenaSelectionManager>();
  mgr.firstTimeReward = b.data.arenasFirstTimeReward;
  mgr.arenaPrices = b.data.arenaPrices();
  MakeHeader(s, screen, "UNLOCK ARENAS");
  Button& back = MakeBackButton(s, screen);
  mgr.backBtn = &back;
  // Leaving through its back button closes the level selection too; next time the levels show first.
  back.onClick.AddListener([panel = Ref<GameObject>(&screen)] {
    if (panel) panel->SetActive(false);
  });
  mgr.coinsTxt =
      &MakeCoinCounter(s, screen, "CoinCounter", ui::Rect::Anchored({1, 1}, {-16, -18}, {230, 64}));
  // Coins paid while the panel is open (a rewarded video, a first-run bonus) show at once.
  mgr.coinsTxt->transform().parent()->gameObject().AddComponent<CoinCounter>().coinsTxt = mgr.coinsTxt;
  ui::MakeText(s, screen, "HintTxt", ui::Rect::Anchored({0.5f, 0}, {0, 40}, {900, 40}),
               "Tap an open arena to fight there at once", 26, TextAnchor::MiddleCenter, colors::Muted);

  const int n = static_cast<int>(b.data.arenas.size());
  // Up to four arenas stand in one row, more are split over two with the odd one in the upper row:
  // 7 arenas give 4 columns, so rows of 4 and 3. With no arenas `cols` is 0, but the loop then
  // never runs and GridCell never divides by it.
  const int cols = n <= 4 ? n : (n + 1) / 2;
  for (int i = 0; i < n; ++i) {
    const auto& a = b.data.arenas[static_cast<size_t>(i)];
    // The buttons are 300x169, so this pitch leaves 30 units between columns and 61 between rows;
    // the arena's name hangs in that lower gap.
    const Vec2 at = GridCell(i, n, cols, {330, 230}, {0, 20});
    Button& btn = ui::MakeButton(s, screen, Concat("ArenaBtn_", i), ui::Rect::Centered(at, {300, 169}),
                                 Sprite::Load(a.slide));
    // This lock is handed over by reference through ArenaLocks, so its child position is free,
    // unlike the lock of a level button.
    GameObject& lock = ui::MakePanel(s, btn, "Lock", ui::Rect::Stretch(), nullptr, {0, 0, 0.05f, 0.6f});
    // The button below takes the clicks on a locked arena as well, so ArenaClicked runs for it
    // too.
    lock.GetComponent<Image>()->raycastTarget = false;
    ui::MakeImage(s, lock, "LockIcon", ui::Rect::Centered({0, 0}, {80, 80}), UiSprite("lock.svg"));
    ui::MakeText(s, btn, "NameTxt", ui::Rect::Anchored({0.5f, 0}, {0, -38}, {320, 34}), a.name, 26);
    // `i` is captured by value, so each button keeps its own index, and the Ref is tested at the
    // time of the click.
    btn.onClick.AddListener([ref = Ref<ArenaSelectionManager>(&mgr), i] {
      if (ref) ref->ArenaClicked(i);
    });
    if (i == 0) ui::MarkMainAction(btn);
    // These three lists grow together: index i must mean the same arena in each of them and in
    // ArenaClicked(i).
    mgr.Arenas.emplace_back(&btn.gameObject());
    mgr.ArenaLocks.emplace_back(&lock);
    mgr.coinsForEachLevel.push_back(a.coinsForEachLevel);
  }

  Offer video = makeVideoOffer(s, screen, "WatchVideoPanel", "LOCKED ARENA", playRewardedVideo);
  mgr.WatchVideoPanel = video.dialog.panel;
  mgr.msgTxt = video.dialog.message;
  mgr.watchBtn = video.buttons.yes;
  mgr.cancelBtn = video.buttons.no;
  screen.SetActive(false);
  return screen;
}

}  // namespace

GameObject& BuildLevelSelectionPanel(MenuBuild& b) {
  Scene& s = b.s;
  GameObject& screen = MakeScreen(s, b.canvas, "LevelSelectionPanel");
  b.mm.LevelSelectionPanel = &screen;
  auto& levels = screen.AddComponent<LevelSelectionHandler>();
  levels.LevelSelection = &screen;
  levels.firstTimeReward = b.data.levelsFirstTimeReward;
  levels.lockIndex = kLevelLockIndex;
  levels.HighlightIndex = kLevelHighlightIndex;
  levels.LevelsPrice = b.data.levelPrices;
  MakeHeader(s, screen, "SELECT LEVEL");
  levels.backBtn = &MakeBackButton(s, screen);
  levels.Coins =
      &MakeCoinCounter(s, screen, "CoinCounter", ui::Rect::Anchored({1, 1}, {-16, -18}, {230, 64}));

  // The price list decides how many levels there are: each entry makes one button, and an empty
  // list makes none.
  const int n = static_cast<int>(levels.LevelsPrice.size());
  for (int i = 0; i < n; ++i) {
    // With 10 levels, i = 7 falls in the second row, third column: x is (2 - 2) * 200 = 0 and y is
    // 30 + (0.5 - 1) * 196 = -68.
    const Vec2 at = GridCell(i, n, kLevelColumns, {200, 196}, {0, 30});
    // Names and numbers count from 1 but the click passes `i`: the button Level_1 calls
    // Select_Level(0).
    Button& btn = ui::MakeButton(s, screen, Concat("Level_", i + 1), ui::Rect::Centered(at, {164, 164}),
                                 UiSprite("level_button.svg"));
    // The number has to be child 0. Another child made before it, or between it and the lock or
    // highlight, would shift the two indexes given to the handler.
    ui::MakeText(s, btn, "NumberTxt", ui::Rect::Stretch(), ToString(i + 1), 68);
    // The group puts shade, icons and price under one object, so the single child at
    // kLevelLockIndex shows or hides them all.
    GameObject& lock = ui::MakeGroup(s, btn, "Lock", ui::Rect::Stretch());
    // The shade has the button's own shape and hides the number under the lock.
    ui::MakeImage(s, lock, "Shade", ui::Rect::Stretch(), UiSprite("level_button.svg"),
                  {0.10f, 0.12f, 0.22f, 0.94f});
    ui::MakeImage(s, lock, "LockIcon", ui::Rect::Centered({0, 20}, {72, 72}), UiSprite("lock.svg"));
    ui::MakeImage(s, lock, "CoinIcon", ui::Rect::Centered({-50, -44}, {32, 32}), UiSprite("coin.svg"));
    Text& price =
        ui::MakeText(s, lock, "PriceTxt", ui::Rect::Centered({14, -44}, {92, 34}),
                     ToString(levels.LevelsPrice[static_cast<size_t>(i)]), 26, TextAnchor::MiddleLeft);
    price.color = colors::Title;
    price.wrap = false;
    // The negative inset makes the frame 12 units larger on each side, 188x188, which still fits
    // the 200x196 pitch without touching a neighbour's.
    ui::MakeImage(s, btn, "Highlight", ui::Rect::Stretch(-12), UiSprite("highlight_frame.svg"))
        .gameObject()
        .SetActive(false);
    btn.onClick.AddListener([ref = Ref<LevelSelectionHandler>(&levels), i] {
      if (ref) ref->Select_Level(i);
    });
    levels.LevelsBtn.emplace_back(&btn.gameObject());
  }

  Button& play = MakeLabelButton(s, screen, "PlayBtn", ui::Rect::Anchored({0.5f, 0}, {0, 26}, {320, 100}),
                                 ButtonColor::Green, "PLAY", 44);
  AddPulse(play.gameObject());
  ui::MarkMainAction(play);
  levels.PlayBtn = &play;
  Button& arenas =
      MakeLabelButton(s, screen, "ArenaUnlockBtn", ui::Rect::Anchored({1, 0}, {-24, 34}, {250, 84}),
                      ButtonColor::Blue, "ARENAS", 34);

  // Made after the level buttons and the ARENAS button, so it covers them when it opens.
  GameObject& unlockPanel = buildArenaUnlock(b, screen);
  arenas.onClick.AddListener([panel = Ref<GameObject>(&unlockPanel)] {
    // The sound is optional: without a main menu instance the panel still opens.
    if (auto* mm = MainMenuController::instance.get()) mm->OnButtonClickSound();
    if (panel) panel->SetActive(true);
  });

  Offer price = makeVideoOffer(s, screen, "LevelPricePanel", "NOT ENOUGH COINS", offerMainMenuVideo);
  levels.LevelPricePanel = price.dialog.panel;
  levels.UnlockPricetext = price.dialog.message;
  levels.watchBtn = price.buttons.yes;
  levels.cancelBtn = price.buttons.no;

  // This one spends coins rather than offering a video, so it is built without makeVideoOffer and
  // its buttons get no listener here; the handler receives both.
  Dialog unlock =
      MakeDialog(s, screen, "unlockAlertPanel", "UNLOCK LEVEL", "Spend your coins to unlock this level?");
  levels.unlockAlertPanel = unlock.panel;
  DialogButtons choice = AddDialogChoices(s, unlock, {"yesBtn", ButtonColor::Green, "UNLOCK"},
                                          {"noBtn", ButtonColor::Red, "NO"});
  ui::MarkMainAction(*choice.yes);
  levels.yesBtn = choice.yes;
  levels.noBtn = choice.no;
  screen.SetActive(false);
  return screen;
}

}  // namespace rb::game::menus
