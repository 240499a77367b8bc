#include "game/ads/AdmobRewaredVideo.h"

#include "game/ads/AdReflect.h"
#include "game/ads/RewardedVideo.h"

namespace rb::game {

using sdk::ads::AdMobRewardedVideo;

void AdmobRewaredVideo::Start() {
  RewardedVideo* rv = RewardedVideo::Instance.get();
  if (!rv) {
    // Its ids come from the registered RewardedVideo; without one there is nothing to load.
    Log::Error("AdmobRewaredVideo needs a registered RewardedVideo");
    return;
  }
  sdk::ads::AdMob::Initialize(rv->AdmobAppId);
  rewardBasedVideo = AdMobRewardedVideo::Shared();
  auto& v = *rewardBasedVideo;
  subscribedTo_ = rewardBasedVideo;
  listeners_[0] = v.loaded.AddListener(Bind(this, &AdmobRewaredVideo::HandleRewardBasedVideoLoaded));
  listeners_[1] =
      v.failedToLoad.AddListener(Bind(this, &AdmobRewaredVideo::HandleRewardBasedVideoFailedToLoad));
  listeners_[2] = v.opening.AddListener(Bind(this, &AdmobRewaredVideo::HandleRewardBasedVideoOpened));
  listeners_[3] = v.started.AddListener(Bind(this, &AdmobRewaredVideo::HandleRewardBasedVideoStarted));
  listeners_[4] = v.rewarded.AddListener(Bind(this, &AdmobRewaredVideo::HandleRewardBasedVideoRewarded));
  listeners_[5] = v.closed.AddListener(Bind(this, &AdmobRewaredVideo::HandleRewardBasedVideoClosed));
  listeners_[6] =
      v.leavingApplication.AddListener(Bind(this, &AdmobRewaredVideo::HandleRewardBasedVideoLeftApplication));
  v.Load(rv->AdmobRewardedId);
}

void AdmobRewaredVideo::OnDestroy() {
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

void AdmobRewaredVideo::UserOptToWatchAd() {
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
}

void AdmobRewaredVideo::HandleRewardBasedVideoLoaded(const Sender&, const sdk::ads::NoArgs&) {
  Log::Info("HandleRewardBasedVideoLoaded event received");
}

void AdmobRewaredVideo::HandleRewardBasedVideoFailedToLoad(const Sender&, const sdk::ads::LoadFailure& args) {
  Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: ", args.message);
}

void AdmobRewaredVideo::HandleRewardBasedVideoOpened(const Sender&, const sdk::ads::NoArgs&) {
  Log::Info("HandleRewardBasedVideoOpened event received");
}

void AdmobRewaredVideo::HandleRewardBasedVideoStarted(const Sender&, const sdk::ads::NoArgs&) {
  Log::Info("HandleRewardBasedVideoStarted event received");
}

void AdmobRewaredVideo::HandleRewardBasedVideoRewarded(const Sender&, const sdk::ads::RewardArgs&) {
  if (auto* t = VendorVideoMsg.get()) t->text = "Video Completed";
}

void AdmobRewaredVideo::HandleRewardBasedVideoClosed(const Sender&, const sdk::ads::NoArgs&) {
  Log::Info("HandleRewardBasedVideoClosed event received");
}

void AdmobRewaredVideo::HandleRewardBasedVideoLeftApplication(const Sender&, const sdk::ads::NoArgs&) {
  Log::Info("HandleRewardBasedVideoLeftApplication event received");
}

void AdmobRewaredVideo::reflect(Reflector& r) {
  ads_detail::ReflectAd(r, "rewardBasedVideo", rewardBasedVideo);
  r("VendorVideoMsg", VendorVideoMsg);
}

}  // namespace rb::game
