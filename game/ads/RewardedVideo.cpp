/*
 * Loads AdMob's shared video and an Audience Network video in Start, and leads three different
 * signals into Reward_Granted(): AdMob's rewarded event, a Finished result from the vendor, and
 * the closing of the Audience Network ad. Show_RewardedVideo() only picks the network; its return
 * value says that a video was shown, not that a reward was earned.
 */
#include "game/ads/RewardedVideo.h"

#include "game/ads/AdReflect.h"
#include "game/menus/MainMenuController.h"

namespace rb::game {

using sdk::ads::AdMobRewardedVideo;

// isLoaded, both ad pointers and battle_ keep their defaults, so a copy does not claim an ad it
// has not loaded; it needs its own Start and SetBattle().
RewardedVideo::RewardedVideo(const RewardedVideo& o)
    : Component(o),
      VendorRewarded(o.VendorRewarded),
      AdmobRewarded(o.AdmobRewarded),
      FB_Rewarded(o.FB_Rewarded),
      AdmobAppId(o.AdmobAppId),
      AdmobRewardedId(o.AdmobRewardedId),
      FBRewardedID(o.FBRewardedID),
      zoneId(o.zoneId) {}

void RewardedVideo::Awake() {
  if (!Instance)
    Instance = this;
  else if (Instance.get() != this)
    Destroy(gameObject());
  sdk::ads::AudienceNetwork::Initialize();
}

void RewardedVideo::Start() {
  // A copy that removed itself must not leave handlers or loads behind for its last frame.
  if (gameObject().isDestroyPending()) return;
  rewardBasedVideo = AdMobRewardedVideo::Shared();
  // Attached before Load, so that no outcome of the load goes unheard.
  handlers_.Add(rewardBasedVideo, this);
  rewardBasedVideo->Load(AdmobRewardedId);
  // Awake has already asked for this; it is repeated only if the network still reports that it is
  // not initialized.
  if (!sdk::ads::AudienceNetwork::IsInitialized()) sdk::ads::AudienceNetwork::Initialize();
  LoadRewardedVideo();
}

// The network's object outlives the scene: handlers of a component that has gone must not pile up
// there, or a later video would reach them too.
void RewardedVideo::OnDestroy() { handlers_.Remove(); }

void RewardedVideo::LoadRewardedVideo() {
  rewardedVideoAd = std::make_shared<sdk::ads::AudienceRewardedVideo>(FBRewardedID);
  rewardedVideoAd->Register(gameObject());
  Ref<RewardedVideo> self(this);
  rewardedVideoAd->onLoaded = [self] {
    Log::Info("Facebook RewardedVideo ad loaded.");
    if (auto* me = self.get()) me->isLoaded = true;
  };
  rewardedVideoAd->onLoadError = [](const std::string& error) {
    Log::Info("RewardedVideo ad failed to load with error: ", error);
  };
  rewardedVideoAd->onImpression = [] { Log::Info("RewardedVideo ad logged impression."); };
  rewardedVideoAd->onClicked = [] { Log::Info("RewardedVideo ad clicked."); };
  rewardedVideoAd->onClosed = [self] {
    Log::Info("Rewarded video ad did close.");
    // A video that closes after the component has gone grants nothing.
    auto* me = self.get();
    if (!me) return;
    if (me->rewardedVideoAd) me->rewardedVideoAd->Dispose();
    me->Reward_Granted();
  };
  rewardedVideoAd->onServerAccepted = [] { Log::Info("Rewarded video ad validated by server"); };
  rewardedVideoAd->onServerRejected = [] {
    Log::Info("Rewarded video ad not validated, or no response from server");
  };
  rewardedVideoAd->Load();
}

bool RewardedVideo::Show_RewardedVideo() {
  // A network needs both a ready ad and its flag, otherwise the next one is tried. With AdMob
  // loaded but AdmobRewarded false, and the vendor ready with VendorRewarded true, the vendor's
  // video is shown and the result is true.
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded() && AdmobRewarded) {
    rewardBasedVideo->Show();
    Log::Info("Admob rewarded shown");
    return true;
  }
  if (sdk::ads::VendorAds::IsReady(zoneId) && VendorRewarded) {
    AdVidShow();
    Log::Info("Vendor rewarded shown");
    return true;
  }
  if (isLoaded && FB_Rewarded) {
    if (rewardedVideoAd) rewardedVideoAd->Show();
    // The loaded ad is used up; this branch stays closed until another LoadRewardedVideo()
    // succeeds.
    isLoaded = false;
    Log::Info("Facebook rewarded shown");
    return true;
  }
  Log::Info("Rewarded video is not loaded, please check back after few seconds.");
  return false;
}

void RewardedVideo::AdVidShow() {
  sdk::ads::ShowOptions options;
  options.resultCallback = [self = Ref<RewardedVideo>(this)](sdk::ads::ShowResult result) {
    if (auto* me = self.get()) me->HandleShowResult(result);
  };
  // Checked again because AdVidShow() is public and can be called without Show_RewardedVideo().
  if (sdk::ads::VendorAds::IsReady(zoneId)) sdk::ads::VendorAds::Show(zoneId, std::move(options));
}

// Any result other than Finished ends here without a reward.
void RewardedVideo::HandleShowResult(sdk::ads::ShowResult result) {
  if (result == sdk::ads::ShowResult::Finished) Reward_Granted();
}

// The two receivers are tested independently, and with neither present the call does nothing.
void RewardedVideo::Reward_Granted() {
  // The menu scene has only the first, the battle scene only the second.
  if (auto* mm = MainMenuController::instance.get()) mm->OnWatchVideoSuccessfully();
  if (BattleFlow* battle = battle_.get()) battle->VideoRewarded();
}

// No flag is set here, since Show_RewardedVideo() asks the AdMob object itself whether it is
// loaded.
void RewardedVideo::HandleRewardBasedVideoLoaded(const Sender&, const sdk::ads::NoArgs&) {
  AdMobVideoHandlers::LogLoaded();
}

void RewardedVideo::HandleRewardBasedVideoFailedToLoad(const Sender&, const sdk::ads::LoadFailure& args) {
  AdMobVideoHandlers::LogFailedToLoad(args);
}

void RewardedVideo::HandleRewardBasedVideoOpened(const Sender&, const sdk::ads::NoArgs&) {
  AdMobVideoHandlers::LogOpened();
}

void RewardedVideo::HandleRewardBasedVideoStarted(const Sender&, const sdk::ads::NoArgs&) {
  AdMobVideoHandlers::LogStarted();
}

// The network's reward arguments are ignored; the menu or the battle decides what is given.
void RewardedVideo::HandleRewardBasedVideoRewarded(const Sender&, const sdk::ads::RewardArgs&) {
  Reward_Granted();
}

// Only logs: the rewarded event has its own handler, and granting here as well would pay twice for
// one video.
void RewardedVideo::HandleRewardBasedVideoClosed(const Sender&, const sdk::ads::NoArgs&) {
  AdMobVideoHandlers::LogClosed();
}

void RewardedVideo::HandleRewardBasedVideoLeftApplication(const Sender&, const sdk::ads::NoArgs&) {
  AdMobVideoHandlers::LogLeftApplication();
}

void RewardedVideo::reflect(Reflector& r) {
  ads_detail::ReflectStatic(r, "Instance", Instance);
  r("VendorRewarded", VendorRewarded);
  r("AdmobRewarded", AdmobRewarded);
  r("FB_Rewarded", FB_Rewarded);
  r("AdmobAppId", AdmobAppId);
  r("AdmobRewardedId", AdmobRewardedId);
  ads_detail::ReflectAd(r, "rewardBasedVideo", rewardBasedVideo);
  r("FBRewardedID", FBRewardedID);
  r("isLoaded", isLoaded);
  ads_detail::ReflectAd(r, "rewardedVideoAd", rewardedVideoAd);
  r("zoneId", zoneId);
}

}  // namespace rb::game
