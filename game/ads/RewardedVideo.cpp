#include "game/ads/RewardedVideo.h"

#include "game/ads/AdReflect.h"
#include "game/battle/GameController.h"
#include "game/menus/MainMenuController.h"

namespace rb::game {

using sdk::ads::AdMobRewardedVideo;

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
  auto& v = *rewardBasedVideo;
  subscribedTo_ = rewardBasedVideo;
  listeners_[0] = v.loaded.AddListener(Bind(this, &RewardedVideo::HandleRewardBasedVideoLoaded));
  listeners_[1] = v.failedToLoad.AddListener(Bind(this, &RewardedVideo::HandleRewardBasedVideoFailedToLoad));
  listeners_[2] = v.opening.AddListener(Bind(this, &RewardedVideo::HandleRewardBasedVideoOpened));
  listeners_[3] = v.started.AddListener(Bind(this, &RewardedVideo::HandleRewardBasedVideoStarted));
  listeners_[4] = v.rewarded.AddListener(Bind(this, &RewardedVideo::HandleRewardBasedVideoRewarded));
  listeners_[5] = v.closed.AddListener(Bind(this, &RewardedVideo::HandleRewardBasedVideoClosed));
  listeners_[6] =
      v.leavingApplication.AddListener(Bind(this, &RewardedVideo::HandleRewardBasedVideoLeftApplication));
  v.Load(AdmobRewardedId);
  if (!sdk::ads::AudienceNetwork::IsInitialized()) sdk::ads::AudienceNetwork::Initialize();
  LoadRewardedVideo();
}

void RewardedVideo::OnDestroy() { removeHandlers(); }

void RewardedVideo::removeHandlers() {
  // The network's object outlives the scene; handlers of a component that has gone must not pile up
  // there, or a later video would reach them too.
  if (!subscribedTo_) return;
  auto& v = *subscribedTo_;
  v.loaded.RemoveListener(listeners_[0]);
  v.failedToLoad.RemoveListener(listeners_[1]);
  v.opening.RemoveListener(listeners_[2]);
  v.started.RemoveListener(listeners_[3]);
  v.rewarded.RemoveListener(listeners_[4]);
  v.closed.RemoveListener(listeners_[5]);
  v.leavingApplication.RemoveListener(listeners_[6]);
  subscribedTo_.reset();
}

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

void RewardedVideo::Show_RewardedVideo() {
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded() && AdmobRewarded) {
    rewardBasedVideo->Show();
    Log::Info("Admob rewarded shown");
    return;
  }
  if (sdk::ads::VendorAds::IsReady(zoneId) && VendorRewarded) {
    AdVidShow();
    Log::Info("Vendor rewarded shown");
    return;
  }
  if (isLoaded && FB_Rewarded) {
    if (rewardedVideoAd) rewardedVideoAd->Show();
    isLoaded = false;
    Log::Info("Facebook rewarded shown");
    return;
  }
  Log::Info("Rewarded video is not loaded, please check back after few seconds.");
}

void RewardedVideo::AdVidShow() {
  sdk::ads::ShowOptions options;
  options.resultCallback = [self = Ref<RewardedVideo>(this)](sdk::ads::ShowResult result) {
    if (auto* me = self.get()) me->HandleShowResult(result);
  };
  if (sdk::ads::VendorAds::IsReady(zoneId)) sdk::ads::VendorAds::Show(zoneId, std::move(options));
}

void RewardedVideo::HandleShowResult(sdk::ads::ShowResult result) {
  if (result == sdk::ads::ShowResult::Finished) Reward_Granted();
}

void RewardedVideo::Reward_Granted() {
  // The menu scene has only the first, the battle scene only the second.
  if (auto* mm = MainMenuController::instance.get()) mm->OnWatchVideoSuccessfully();
  if (auto* gc = GameController::instance.get()) gc->RevivePlayer();
}

void RewardedVideo::HandleRewardBasedVideoLoaded(const Sender&, const sdk::ads::NoArgs&) {
  Log::Info("HandleRewardBasedVideoLoaded event received");
}

void RewardedVideo::HandleRewardBasedVideoFailedToLoad(const Sender&, const sdk::ads::LoadFailure& args) {
  Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: ", args.message);
}

void RewardedVideo::HandleRewardBasedVideoOpened(const Sender&, const sdk::ads::NoArgs&) {
  Log::Info("HandleRewardBasedVideoOpened event received");
}

void RewardedVideo::HandleRewardBasedVideoStarted(const Sender&, const sdk::ads::NoArgs&) {
  Log::Info("HandleRewardBasedVideoStarted event received");
}

void RewardedVideo::HandleRewardBasedVideoRewarded(const Sender&, const sdk::ads::RewardArgs&) {
  Reward_Granted();
}

void RewardedVideo::HandleRewardBasedVideoClosed(const Sender&, const sdk::ads::NoArgs&) {
  Log::Info("HandleRewardBasedVideoClosed event received");
}

void RewardedVideo::HandleRewardBasedVideoLeftApplication(const Sender&, const sdk::ads::NoArgs&) {
  Log::Info("HandleRewardBasedVideoLeftApplication event received");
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
