/*
 * Builds the splash scene in two layers on one canvas: the logo screen, whose animator is handed
 * to the SplashScreen routine, and above it the checklist overlay, whose parts are handed to
 * CheckForList. The checklist is worked out from the game settings while the scene is built, so
 * its rows do not follow later changes. Both layers are built on every load, and the launch option
 * just decides whether the overlay is active.
 */
#include "game/scenes/SplashScene.h"

#include "engine/render/Camera.h"
#include "engine/ui/Ui.h"
#include "game/LaunchOptions.h"
#include "game/menus/CheckForList.h"
#include "game/menus/GameSettings.h"
#include "game/menus/MenuBackKey.h"
#include "game/menus/SplashScreen.h"
#include "game/menus/ui/MenuWidgets.h"
#include "game/state/GameConfiguration.h"

namespace rb::game {

using namespace menus;

namespace {

// What this build has set up, from its settings; the ad identifiers are the ads' own settings.
std::shared_ptr<CheckList> checklistOfThisBuild() {
  const GameSettings& gs = GameSettings::Get();
  // This is a shared asset found by name, created if absent. Flags not assigned below, such as
  // keyStoreAdded and the ad identifiers, keep whatever the asset already holds.
  auto list = DataAssets::GetOrCreate<CheckList>(CheckList::kAssetName);
  list->gameTitle = gs.productName;
  list->gameTitleSet = !gs.productName.empty();
  list->packageName = gs.applicationIdentifier;
  list->packageNameSet = !gs.applicationIdentifier.empty();
  // One setting can drive several rows: an empty storeHost marks both rate links and the share row
  // as not done.
  list->rateUsMainmenu = list->rateUsInGame = !gs.storeHost.empty();
  list->moreGame = !gs.developerName.empty();
  list->shareGame = !gs.storeHost.empty();
  list->privacyPolicy = !gs.privacyHost.empty();
  return list;
}

void buildChecklistRows(Scene& s, GameObject& panel, const CheckList& c) {
  struct Row {
    std::string label;
    bool done;
  };
  // The sixteen rows exactly fill two columns of eight. The last row joins two flags, so one
  // missing placement is enough to mark it as not done.
  const Row rows[] = {
      {"Game title: " + c.gameTitle, c.gameTitleSet},
      {"Package: " + c.packageName, c.packageNameSet},
      {"Google services file", c.googleServiceFile},
      {"Signing key store", c.keyStoreAdded},
      {"Rate link (menu)", c.rateUsMainmenu},
      {"Rate link (battle)", c.rateUsInGame},
      {"More-games link", c.moreGame},
      {"Share set up", c.shareGame},
      {"Privacy-policy link", c.privacyPolicy},
      {"Ad test mode off", c.testModeDisabled},
      {"AdMob app id", c.admobAppIdInSetting},
      {"AdMob interstitial id", c.admobInterstitialIdSet},
      {"AdMob rewarded id", c.admobRewardedIdSet},
      {"Vendor ads app id", c.vendorAppId},
      {"Audience Network app id", c.facebookAppIdInSetting},
      {"Audience Network placements", c.facebookInterstitialIdSet && c.facebookRewardedIdSet},
  };
  constexpr int kPerColumn = 8;
  int i = 0;
  for (const auto& r : rows) {
    // Rows 0 to 7 go in the left column and the rest in the right, each 42 lower than the one
    // above. Row 9 lands at x 40, y 128 - 1 * 42 = 86. A seventeenth row (index 16) would get x
    // 40, y 128 and cover row 8, so more rows need a new layout.
    const float x = i < kPerColumn ? -460.0f : 40.0f;
    const float y = 128 - static_cast<float>(i % kPerColumn) * 42;
    ui::MakeImage(s, panel, Concat("Row", i, "Icon"), ui::Rect::Centered({x, y}, {32, 32}),
                  UiSprite(r.done ? "icon_check.svg" : "icon_close.svg"),
                  r.done ? Color{0.45f, 1, 0.5f, 1} : Color{1, 0.45f, 0.45f, 1});
    ui::MakeText(s, panel, Concat("Row", i, "Txt"), ui::Rect::Anchored({0.5f, 0.5f}, {x + 240, y}, {430, 38}),
                 r.label, 21, TextAnchor::MiddleLeft)
        .wrap = false;
    ++i;
  }
}

}  // namespace

void BuildSplashScene(Scene& s) {
  s.CreateObject("GameConfiguration").AddComponent<GameConfiguration>();
  GameObject& cam = s.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.AddComponent<Camera>().backgroundColor = {0.03f, 0.05f, 0.12f, 1};

  GameObject& canvas = MakeMenuCanvas(s, "SplashCanvas", 0);
  GameObject& splash = MakeScreen(s, canvas, "splashPanel", "splash_bg.svg");
  // The logo starts with zero alpha, matching the first colour key, so it stays unseen until the
  // intro plays.
  Image& logo = ui::MakeImage(s, splash, "Splash", ui::Rect::Centered({0, 40}, {900, 260}),
                              UiSprite("logo.svg"), {1, 1, 1, 0});
  logo.preserveAspect = true;
  auto& anim = logo.gameObject().AddComponent<Animator>();
  AnimationClip intro;
  intro.name = "Intro";
  intro.tracks.push_back({"",
                          AnimationTrack::Property::Color,
                          {Keyframe::Of(0, Color{1, 1, 1, 0}), Keyframe::Of(0.8f, Color::White())}});
  // The scale overshoots to 1.08 at 0.6 s and settles at 1 by 0.9 s, slightly after the fade ends
  // at 0.8 s, so the clip lasts 0.9 s.
  intro.tracks.push_back({"",
                          AnimationTrack::Property::Scale,
                          {Keyframe::Of(0, Vec3{0.6f, 0.6f, 1}), Keyframe::Of(0.6f, Vec3{1.08f, 1.08f, 1}),
                           Keyframe::Of(0.9f, Vec3{1, 1, 1})}});
  anim.clips.push_back(std::move(intro));
  // Disabled so that the intro does not start by itself with the scene; the routine below receives
  // the animator.
  anim.setEnabled(false);
  ui::MakeText(s, splash, "LoadingTxt", ui::Rect::Anchored({0.5f, 0}, {0, 60}, {600, 50}), "LOADING...", 32,
               TextAnchor::MiddleCenter, colors::Body);

  auto& routine = s.CreateObject("SplashScreen").AddComponent<SplashScreen>();
  routine.Splash = &anim;

  // The overlay for the makers of a build: shown only when asked for on the command line.
  GameObject& overlay = ui::MakePanel(s, canvas, "ParentPanel", ui::Rect::Stretch(), nullptr, colors::Dim);
  Dialog ask =
      MakeDialog(s, overlay, "AskingPanel", "RELEASE CHECKLIST", "Show the release checklist of this build?");
  ask.panel->SetActive(true);
  // The overlay behind already dims the screen, so the dialog's own background is made clear to
  // avoid darkening it twice.
  ask.panel->GetComponent<Image>()->color = {0, 0, 0, 0};
  Button& yes = MakeDialogButton(s, ask, "yes", ButtonColor::Green, "YES", 130);
  Button& no = MakeDialogButton(s, ask, "no", ButtonColor::Grey, "NO", -130);
  GameObject& list = ui::MakePanel(s, overlay, "checkForListPanel", ui::Rect::Centered({0, 0}, {1020, 620}),
                                   UiSprite("panel.svg"));
  ui::MakeText(s, list, "TitleTxt", ui::Rect::Anchored({0.5f, 1}, {0, -12}, {700, 80}), "RELEASE CHECKLIST",
               40);
  buildChecklistRows(s, list, *checklistOfThisBuild());
  Button& okay = MakeLabelButton(s, list, "okay", ui::Rect::Anchored({0.5f, 0}, {0, 24}, {240, 76}),
                                 ButtonColor::Green, "OKAY", 32);
  // Hidden at first, so that the question stands alone when the overlay opens.
  list.SetActive(false);
  ui::MarkMainAction(yes);
  ui::MarkMainAction(okay);
  // Escape answers no to the question and closes the list.
  auto& keys = s.CreateObject("MenuBackKey").AddComponent<MenuBackKey>();
  // The list is drawn over the question, so its entry comes first.
  keys.entries.push_back({&list, &okay, {}});
  keys.entries.push_back({ask.panel, &no, {}});

  // This component sits on its own object, outside the overlay, so hiding the overlay does not
  // deactivate it.
  auto& check = s.CreateObject("_CheckForList").AddComponent<CheckForList>();
  check.splashPanel = &splash;
  check.ParentPanel = &overlay;
  check.AskingPanel = ask.panel;
  check.yes = &yes;
  check.no = &no;
  check.checkForListPanel = &list;
  check.okay = &okay;
  overlay.SetActive(Launch().checklist);
}

}  // namespace rb::game
