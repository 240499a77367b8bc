/*
 * Plays AdMob's shared rewarded video with the ids of the registered RewardedVideo. Start
 * initializes the network, adds the handlers and requests a video; UserOptToWatchAd shows it once
 * it is loaded. The handlers only log, except the reward one, which writes to the message text.
 */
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
  // The handlers go on before Load, so that even a result reported at once reaches them.
  handlers_.Add(rewardBasedVideo, this);
  rewardBasedVideo->Load(rv->AdmobRewardedId);
}

// The handlers are bound to this component, so they come off here already; the later call from the
// destructor of handlers_ finds nothing left to remove.
void AdmobRewaredVideo::OnDestroy() { handlers_.Remove(); }

void AdmobRewaredVideo::UserOptToWatchAd() {
  // Does nothing if Start found no RewardedVideo, or while no video is ready.
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
}

void AdmobRewaredVideo::HandleRewardBasedVideoLoaded(const Sender&, const sdk::ads::NoArgs&) {
  AdMobVideoHandlers::LogLoaded();
}

void AdmobRewaredVideo::HandleRewardBasedVideoFailedToLoad(const Sender&, const sdk::ads::LoadFailure& args) {
  AdMobVideoHandlers::LogFailedToLoad(args);
}

void AdmobRewaredVideo::HandleRewardBasedVideoOpened(const Sender&, const sdk::ads::NoArgs&) {
  AdMobVideoHandlers::LogOpened();
}

void AdmobRewaredVideo::HandleRewardBasedVideoStarted(const Sender&, const sdk::ads::NoArgs&) {
  AdMobVideoHandlers::LogStarted();
}

void AdmobRewaredVideo::HandleRewardBasedVideoRewarded(const Sender&, const sdk::ads::RewardArgs&) {
  // The message text is optional: an unset one is skipped.
  if (auto* t = VendorVideoMsg.get()) t->text = "Video Completed";
}

void AdmobRewaredVideo::HandleRewardBasedVideoClosed(const Sender&, const sdk::ads::NoArgs&) {
  AdMobVideoHandlers::LogClosed();
}

void AdmobRewaredVideo::HandleRewardBasedVideoLeftApplication(const Sender&, const sdk::ads::NoArgs&) {
  AdMobVideoHandlers::LogLeftApplication();
}

void AdmobRewaredVideo::reflect(Reflector& r) {
  ads_detail::ReflectAd(r, "rewardBasedVideo", rewardBasedVideo);
  r("VendorVideoMsg", VendorVideoMsg);
}

}  // namespace rb::game
