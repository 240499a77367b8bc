/*
 * Builds the house ads' objects once and afterwards only switches them on and off, apart from
 * banners, which are created and destroyed one by one. Build must come first: until then the other
 * methods find empty references and do nothing. ShowCover picks the interstitial or the video
 * part, UpdateCover redraws it from the seconds it is given, and HideCover puts it away. No time
 * is kept here, so the caller has to pass the ad's clock in on every update.
 */
#include "sdk/ads/HouseAdScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Ui.h"

namespace rb::sdk::ads {

namespace {

constexpr int kCoverOrder = 1000;  // above every canvas of the game
constexpr int kBannerOrder = 900;  // above the game, below a full-screen ad

const Color kBackdrop{0.05f, 0.07f, 0.12f, 1};
const Color kBannerBack{0.09f, 0.12f, 0.22f, 0.97f};
const Color kAccent{1.0f, 0.78f, 0.1f, 1};

SpritePtr sprite(const char* name) { return Sprite::Load(std::string("assets/sprites/") + name); }

}  // namespace

void HouseAdScreen::Build(std::function<void()> onClose, std::function<void()> onAction) {
  // A second call does nothing, so the buttons keep the callbacks of the first.
  if (overlay_) return;
  Scene& s = SceneManager::persistentScene();

  GameObject& overlay = ui::MakeCanvas(s, "AdsOverlay", kCoverOrder);
  overlay.GetComponent<Canvas>()->scaleMode = Canvas::ScaleMode::Expand;  // like the game's canvases
  overlay_ = overlay;
  GameObject& cover = ui::MakePanel(s, overlay, "HouseAd", ui::Rect::Stretch(), nullptr, kBackdrop);
  cover_ = cover;
  Image& backdrop = ui::MakeImage(s, cover, "AdBackdrop", ui::Rect::Stretch(), sprite("ui/menu_bg.svg"),
                                  {0.45f, 0.5f, 0.6f, 1});
  backdrop.gameObject().AddComponent<RatioFitter>();  // the 16:9 art covers any shape unstretched
  ui::MakeText(s, cover, "AdBadgeTxt", ui::Rect::Anchored({0, 1}, {24, -18}, {160, 40}), "Ad", 26,
               TextAnchor::MiddleLeft, kAccent);
  ui::MakeImage(s, cover, "AdLogo", ui::Rect::Anchored({0.5f, 1}, {0, -40}, {540, 156}),
                sprite("ui/logo.svg"));

  // The interstitial: a car, a pitch and an action button.
  GameObject& inter = ui::MakeGroup(s, cover, "HouseInterstitial", ui::Rect::Stretch());
  interstitialPart_ = inter;
  ui::MakeImage(s, inter, "AdArt", ui::Rect::Centered({-250, -40}, {440, 330}), sprite("portraits/car3.svg"));
  ui::MakeText(s, inter, "AdPitchTxt", ui::Rect::Centered({250, 30}, {520, 180}),
               "Ram, smash and win!\nNew arenas and tournaments await.", 38);
  Button& action = ui::MakeButton(s, inter, "AdActionBtn", ui::Rect::Centered({250, -120}, {300, 90}),
                                  sprite("ui/button_green.svg"), "PLAY NOW", 34);
  // Copied, because the video's button below needs the same callback; that last use moves it.
  action.onClick.AddListener(onAction);
  // Keys never press the ad by mistake: the focus goes to the close button only.
  ui::SkipFocus(action);
  countdownTxt_ = &ui::MakeText(s, inter, "AdCountdownTxt", ui::Rect::Anchored({1, 1}, {-30, -30}, {300, 50}),
                                "", 28, TextAnchor::MiddleRight);

  // The rewarded video: a car crossing the arena, with a progress bar and the time to the reward.
  GameObject& video = ui::MakeGroup(s, cover, "HouseRewardedVideo", ui::Rect::Stretch());
  videoPart_ = video;
  ui::MakeImage(s, video, "AdScreen", ui::Rect::Centered({0, -10}, {960, 400}), sprite("thumbs/arena_1.svg"));
  Image& car = ui::MakeImage(s, video, "AdVideoCar", ui::Rect::Centered({-360, -10}, {252, 180}),
                             sprite("ai/ai2_body.svg"));
  videoCar_ = car.GetComponent<RectTransform>();
  ui::MakeImage(s, video, "AdProgressBack", ui::Rect::Anchored({0.5f, 0}, {0, 110}, {960, 18}), nullptr,
                {0, 0, 0, 0.7f});
  Image& bar = ui::MakeImage(s, video, "AdProgressBar", ui::Rect::Anchored({0.5f, 0}, {0, 110}, {960, 18}),
                             nullptr, kAccent);
  bar.type = Image::Type::Filled;
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.setFillAmount(0);
  progress_ = bar;
  timeTxt_ = &ui::MakeText(s, video, "AdTimeTxt", ui::Rect::Anchored({0.5f, 0}, {0, 52}, {600, 50}), "", 30);
  Button& install = ui::MakeButton(s, video, "AdActionBtn", ui::Rect::Anchored({1, 0}, {-24, 24}, {220, 64}),
                                   sprite("ui/button_green.svg"), "PLAY NOW", 26);
  install.onClick.AddListener(std::move(onAction));
  ui::SkipFocus(install);

  // The close button hangs on the cover itself, so both kinds of ad share it.
  Button& close = ui::MakeButton(s, cover, "AdCloseBtn", ui::Rect::Anchored({1, 1}, {-24, -24}, {84, 84}),
                                 sprite("ui/button_round.svg"));
  ui::MakeImage(s, close, "Icon", ui::Rect::Stretch(18), sprite("ui/icon_close.svg"));
  close.onClick.AddListener(std::move(onClose));
  ui::MarkMainAction(close);
  closeBtn_ = close;
  cover.SetActive(false);

  // Banners have a canvas of their own, so hiding the cover leaves them up.
  GameObject& banners = ui::MakeCanvas(s, "AdsBanner", kBannerOrder);
  banners.GetComponent<Canvas>()->scaleMode = Canvas::ScaleMode::Expand;
  bannerCanvas_ = banners;
}

void HouseAdScreen::ShowCover(bool video) {
  if (!cover_) return;
  interstitialPart_->SetActive(!video);
  videoPart_->SetActive(video);
  // Clears what the last ad left, with the bar at 0 and the car at -360, before the cover becomes
  // visible. The timing is a placeholder: with closeAfter at 0 an interstitial's close button is
  // on until the caller's own UpdateCover sets the real wait.
  UpdateCover(0, 0, 1, video);
  cover_->SetActive(true);
  cover_->transform().SetAsLastSibling();
}

void HouseAdScreen::UpdateCover(double seconds, double closeAfter, double videoSeconds, bool video) {
  if (!cover_) return;
  if (video) {
    // A length of zero or less counts as played to the end, which also avoids dividing by zero.
    const double share = videoSeconds > 0 ? std::clamp(seconds / videoSeconds, 0.0, 1.0) : 1.0;
    progress_->setFillAmount(static_cast<float>(share));
    // Rounded up, so a 15 s video shows 12 at 3.2 s and reaches 0 only at the end; the 1e-9 keeps
    // a remainder a hair above 12 from showing as 13.
    const int left = static_cast<int>(std::ceil(std::max(0.0, videoSeconds - seconds) - 1e-9));
    timeTxt_->text = left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned!";
    // The car travels from -360 to 360 and passes 0 halfway through the video.
    videoCar_->anchoredPosition.x = static_cast<float>(-360 + 720 * share);
    closeBtn_->gameObject().SetActive(true);
  } else {
    const double wait = closeAfter - seconds;
    // The tolerance matches AdsRuntime::closable, so the button appears when CloseCover starts to
    // accept.
    const bool closable = wait <= 1e-9;
    closeBtn_->gameObject().SetActive(closable);
    // With closeAfter at 3 and 0.5 s gone, wait is 2.5 and the text says 3; it never says less
    // than 1 while the button is hidden.
    const int left = static_cast<int>(std::ceil(wait - 1e-9));
    countdownTxt_->text = closable ? "" : "Close in " + std::to_string(std::max(left, 1));
  }
}

void HouseAdScreen::HideCover() {
  if (cover_) cover_->SetActive(false);
}

bool HouseAdScreen::coverVisible() const { return cover_ && cover_->activeSelf(); }

bool HouseAdScreen::PressClose() {
  Button* close = closeBtn_.get();
  // The button must be active as well as the cover, so the back key cannot close an interstitial
  // during its countdown.
  return coverVisible() && close && close->gameObject().activeInHierarchy() && close->Press();
}

std::uint64_t HouseAdScreen::AddBanner(AdSize size, AdPosition position, float scale) {
  // Banner ids start at 1, so 0 tells the caller that no banner was made.
  if (!bannerCanvas_) return 0;
  Scene& s = SceneManager::persistentScene();
  // A 320x50 banner at the default scale of 1.5 gets a box of 480x75.
  const Vec2 box{static_cast<float>(size.width) * scale, static_cast<float>(size.height) * scale};
  const float y = position == AdPosition::Bottom ? 0.0f : 1.0f;
  const std::uint64_t id = ++nextBanner_;
  GameObject& strip = ui::MakePanel(s, *bannerCanvas_, "HouseBanner",
                                    ui::Rect::Anchored({0.5f, y}, {0, 0}, box), nullptr, kBannerBack);
  // The strip across the screen at the banner's edge is the banner's: the game keeps its buttons out.
  strip.AddComponent<ScreenReservation>().edge =
      position == AdPosition::Bottom ? ScreenReservation::Edge::Bottom : ScreenReservation::Edge::Top;
  // The logo, the texts and the badge take their sizes from the strip's height, so they keep their
  // proportions at any scale.
  const float h = box.y;
  ui::MakeImage(s, strip, "BannerEdge", ui::Rect::Anchored({0.5f, 1}, {0, 0}, {box.x, 3}), nullptr, kAccent);
  ui::MakeImage(s, strip, "BannerLogo", ui::Rect::Anchored({0, 0.5f}, {h * 0.12f, 0}, {h * 2.3f, h * 0.66f}),
                sprite("ui/logo.svg"));
  // At a height of 75 the logo spans 9 to 181.5, so text starting at 195 clears it; in a strip 480
  // wide the text box is 251.25 wide and leaves 33.75 on the right for the badge.
  const float textX = h * 2.6f;
  const Vec2 textBox{box.x - textX - h * 0.45f, h * 0.42f};
  Text& pitch = ui::MakeText(s, strip, "BannerTxt", ui::Rect::Anchored({0, 1}, {textX, -h * 0.1f}, textBox),
                             "Ram, smash, win!", static_cast<int>(h * 0.3f), TextAnchor::MiddleLeft);
  pitch.wrap = false;
  Text& more = ui::MakeText(s, strip, "BannerSubTxt", ui::Rect::Anchored({0, 0}, {textX, h * 0.1f}, textBox),
                            "Tournaments now open", static_cast<int>(h * 0.26f), TextAnchor::MiddleLeft,
                            {0.8f, 0.86f, 1.0f, 1});
  more.wrap = false;
  ui::MakeText(s, strip, "BannerAdTxt", ui::Rect::Anchored({1, 1}, {-4, -4}, {h * 0.45f, h * 0.3f}), "Ad",
               static_cast<int>(h * 0.24f), TextAnchor::UpperRight, kAccent);
  banners_.push_back({id, strip});
  return id;
}

void HouseAdScreen::RemoveBanner(std::uint64_t id) {
  auto it = std::find_if(banners_.begin(), banners_.end(), [id](const Banner& b) { return b.id == id; });
  // An unknown id is ignored, be it one already removed or the 0 of an AddBanner that made
  // nothing.
  if (it == banners_.end()) return;
  // The object may already be gone by other means; its record is dropped either way.
  if (it->object) Destroy(*it->object);
  banners_.erase(it);
}

size_t HouseAdScreen::bannerCount() const {
  // Counts the banners whose object still lives, so a record left behind by a destroyed object
  // does not show up.
  return static_cast<size_t>(std::count_if(banners_.begin(), banners_.end(),
                                           [](const Banner& b) { return static_cast<bool>(b.object); }));
}

}  // namespace rb::sdk::ads
