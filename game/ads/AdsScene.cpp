/*
 * Builds a scene's ad objects: the facade, the rewarded video, the Audience Network interstitial,
 * the loading panel and, for ad test runs, a test panel with the button that opens it.
 * AddAdsToScene creates the components and copies ids and flags from AdsConfig into their fields.
 * AddAdsTestPanel wires its buttons to AdsTesting, which looks up the facade and the rewarded
 * video in the scene by itself, so AddAdsToScene has to run for the same scene too. Both panels
 * start hidden.
 */
#include "game/ads/AdsScene.h"

#include "engine/ui/Ui.h"
#include "game/LaunchOptions.h"
#include "game/ads/AdLoadingBar.h"
#include "game/ads/AdsConfig.h"
#include "game/ads/AdsTesting.h"
#include "game/ads/BrantelAds.h"
#include "game/ads/FacebookInterstitial.h"
#include "game/ads/RewardedVideo.h"
#include "sdk/ads/AdsRuntime.h"

namespace rb::game {

namespace {

using ui::Rect;

constexpr int kTestCanvasOrder = 500;     // over the scene's panels
constexpr int kLoadingCanvasOrder = 510;  // over the test panel too, under the networks' own screens
const Color kDim{0, 0, 0, 0.72f};
const Color kTitle{1.0f, 0.84f, 0.3f, 1};

SpritePtr uiSprite(const std::string& file) { return Sprite::Load("assets/sprites/ui/" + file); }

// Reuses a root object of this name if there is one, and then ignores the order passed in. Only
// roots are searched, so a nested object with the same name does not count.
GameObject& canvasNamed(Scene& s, const char* name, int order) {
  for (GameObject* g : s.GetRootGameObjects())
    if (g->name == name) return *g;
  GameObject& c = ui::MakeCanvas(s, name, order);
  c.GetComponent<Canvas>()->scaleMode = Canvas::ScaleMode::Expand;  // like the game's own canvases
  return c;
}

// The holder stays active and lets the pointer through; its first child is the visible panel.
GameObject& buildLoadingPanel(Scene& s, GameObject& canvas) {
  GameObject& holder = ui::MakeGroup(s, canvas, "AdLoadingPanel", Rect::Stretch());
  GameObject& panel = ui::MakePanel(s, holder, "LoadingAdPanel", Rect::Stretch(), nullptr, kDim);
  GameObject& frame =
      ui::MakePanel(s, panel, "Frame", Rect::Centered({0, 0}, {600, 360}), uiSprite("panel_small.svg"));
  ui::MakeText(s, frame, "Heading", Rect::Anchored({0.5f, 1}, {0, -8}, {560, 74}), "ADVERTISEMENT", 44)
      .color = kTitle;
  ui::MakeText(s, frame, "LoadingTxt", Rect::Centered({0, 10}, {520, 60}), "Loading ad...", 36);
  ui::MakePanel(s, frame, "BarTrack", Rect::Centered({0, -70}, {460, 34}), nullptr, {0, 0, 0, 0.65f})
      .GetComponent<Image>()
      ->raycastTarget = false;
  // Made after the track so that it draws over it; 452 by 26 inside 460 by 34 leaves a rim of 4
  // units on every side.
  Image& fill = ui::MakeImage(s, frame, "LoadingImg", Rect::Centered({0, -70}, {452, 26}), nullptr, kTitle);
  // AdLoadingBar moves the bar through its fill amount alone, which needs the filled type; the
  // size of the image never changes.
  fill.type = Image::Type::Filled;
  fill.fillMethod = Image::FillMethod::Horizontal;
  fill.setFillAmount(0);
  // The bar sits on the panel that is switched on and off, not on the holder, so every showing
  // runs its OnEnable and starts again from empty.
  panel.AddComponent<AdLoadingBar>().LoadingImg = &fill;
  panel.SetActive(false);
  return holder;
}

}  // namespace

// Meant to run once per scene: the canvas is reused when found, but the component objects are
// created without looking for earlier ones, so a second call would add duplicates.
AdsSceneParts AddAdsToScene(Scene& s) {
  // The networks' main-loop link and their screens are made now, outside any click.
  sdk::ads::AdsRuntime::Get();
  const AdsConfig& cfg = AdsConfig::Get();
  AdsSceneParts parts;

  auto& ads = s.CreateObject("BrantelAds").AddComponent<BrantelAds>();
  ads.AdmobAds = cfg.admobInterstitials;
  ads.VendorAds = cfg.vendorInterstitials;
  ads.FacebookAds = cfg.audienceInterstitials;
  ads.AdmobInterstitialID = cfg.admobInterstitialId;
  ads.AdmobBannerID = cfg.admobBannerId;
  ads.FbInterstitialID = cfg.audienceInterstitialId;
  ads.myPlacementId = cfg.vendorInterstitialPlacement;
  ads.VendorAdsID = cfg.vendorGameId;
  ads.IsTestMode = cfg.vendorTestMode;
  // The parts hold plain pointers, which do not notice when their object is destroyed; use them
  // while building, and keep a Ref for anything longer.
  parts.facade = &ads;

  // These switches are separate from the facade's, so a network can serve videos while its
  // interstitials are off, or the other way round.
  auto& rv = s.CreateObject("RewardedVideo").AddComponent<RewardedVideo>();
  rv.VendorRewarded = cfg.vendorRewarded;
  rv.AdmobRewarded = cfg.admobRewarded;
  rv.FB_Rewarded = cfg.audienceRewarded;
  rv.AdmobAppId = cfg.admobAppId;
  rv.AdmobRewardedId = cfg.admobRewardedId;
  rv.FBRewardedID = cfg.audienceRewardedId;
  rv.zoneId = cfg.vendorRewardedPlacement;
  parts.rewardedVideo = &rv;

  // No ids are set on this one; the Audience Network interstitial id went to the facade above.
  s.CreateObject("FacebookInterstitial").AddComponent<FacebookInterstitial>();

  parts.loadingPanel = &buildLoadingPanel(s, canvasNamed(s, "AdLoadingCanvas", kLoadingCanvasOrder));
  return parts;
}

GameObject* AddAdsTestPanel(Scene& s, GameObject& settingsPanel) {
  // Tested before anything is made, so a normal run gets neither the panel nor its button, and
  // callers must accept a null result.
  if (!Launch().adsTest) return nullptr;
  GameObject& canvas = canvasNamed(s, "AdsCanvas", kTestCanvasOrder);
  GameObject& panel = ui::MakePanel(s, canvas, "AdsTestingPanel", Rect::Stretch(), nullptr, kDim);
  auto& testing = panel.AddComponent<AdsTesting>();
  GameObject& frame =
      ui::MakePanel(s, panel, "Frame", Rect::Centered({0, 0}, {800, 520}), uiSprite("panel.svg"));
  ui::MakeText(s, frame, "Heading", Rect::Anchored({0.5f, 1}, {0, -10}, {760, 90}), "AD TEST", 52).color =
      kTitle;

  // One row of the button table. The handler is a pointer to a member function, so a single loop
  // can create and wire all the buttons.
  struct Entry {
    const char* name;
    const char* label;
    const char* colour;
    void (AdsTesting::*handler)();
  };
  const Entry entries[] = {
      {"AdmobInterstitialBtn", "AdMob ad", "blue", &AdsTesting::admob_interstitial},
      {"AdmobRewardedBtn", "AdMob video", "blue", &AdsTesting::admob_rewarded},
      {"VendorInterstitialBtn", "Vendor ad", "green", &AdsTesting::vendor_interstitial},
      {"VendorRewardedBtn", "Vendor video", "green", &AdsTesting::vendor_rewarded},
      {"FbInterstitialBtn", "Audience ad", "yellow", &AdsTesting::fb_interstitial},
      {"FbRewardedBtn", "Audience video", "yellow", &AdsTesting::fb_rewarded},
  };
  // The count is written out and must match the number of rows above.
  for (int i = 0; i < 6; ++i) {
    const Entry& e = entries[i];
    // Two columns at x -170 and 170, with each row 105 units below the last: entry 3 has i / 2 = 1
    // and lands at (170, -5). The integer division has to come before the cast, or the two buttons
    // of a row would sit at different heights.
    const Vec2 at{i % 2 == 0 ? -170.0f : 170.0f, 100.0f - 105.0f * static_cast<float>(i / 2)};
    Button& b = ui::MakeButton(s, frame, e.name, Rect::Centered(at, {300, 84}),
                               uiSprite(std::string("button_") + e.colour + ".svg"), e.label, 30);
    b.onClick.AddListener(Bind(&testing, e.handler));
  }
  Button& next = ui::MakeButton(s, frame, "LoadNextBtn", Rect::Centered({0, -215}, {300, 74}),
                                uiSprite("button_red.svg"), "Load battle", 30);
  next.onClick.AddListener(Bind(&testing, &AdsTesting::loadNext));
  Button& close = ui::MakeButton(s, frame, "AdsTestCloseBtn", Rect::Anchored({1, 1}, {-12, -12}, {72, 72}),
                                 uiSprite("button_round.svg"));
  ui::MakeImage(s, close, "Icon", Rect::Stretch(16), uiSprite("icon_close.svg"));
  // The lambda outlives this function, so it keeps a Ref; once the panel is destroyed a late click
  // does nothing.
  close.onClick.AddListener([p = Ref<GameObject>(&panel)] {
    if (p) p->SetActive(false);
  });
  panel.SetActive(false);

  // The way in: a button under the settings panel's frame, on its dimmed backdrop, clear of the banner.
  Button& open =
      ui::MakeButton(s, settingsPanel, "AdsTestBtn", Rect::Anchored({0.5f, 0}, {250, 92}, {200, 64}),
                     uiSprite("button_yellow.svg"), "AD TEST", 28);
  open.onClick.AddListener([p = Ref<GameObject>(&panel)] {
    if (p) {
      p->SetActive(true);
      // Moved to the end of its siblings at each opening, so that it draws over whatever else the
      // canvas has gained.
      p->transform().SetAsLastSibling();
    }
  });
  return &panel;
}

}  // namespace rb::game
