/*
 * Takes a component's seven listeners off the shared video object and writes the log lines for its
 * events. Remove undoes Add by pairing each stored id with the event that issued it, so the
 * indexes here must stay in step with Add's.
 */
#include "game/ads/AdMobVideoHandlers.h"

#include "engine/core/Log.h"

namespace rb::game {

void AdMobVideoHandlers::Remove() {
  // A held video means listeners are in place, so a second call, such as the destructor's after
  // OnDestroy, does nothing.
  if (!video_) return;
  Video& v = *video_;
  v.loaded.RemoveListener(ids_[0]);
  v.failedToLoad.RemoveListener(ids_[1]);
  v.opening.RemoveListener(ids_[2]);
  v.started.RemoveListener(ids_[3]);
  v.rewarded.RemoveListener(ids_[4]);
  v.closed.RemoveListener(ids_[5]);
  v.leavingApplication.RemoveListener(ids_[6]);
  // Released last, since v refers to the object this pointer holds.
  video_.reset();
}

void AdMobVideoHandlers::LogLoaded() { Log::Info("HandleRewardBasedVideoLoaded event received"); }
void AdMobVideoHandlers::LogFailedToLoad(const sdk::ads::LoadFailure& args) {
  Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: ", args.message);
}
void AdMobVideoHandlers::LogOpened() { Log::Info("HandleRewardBasedVideoOpened event received"); }
void AdMobVideoHandlers::LogStarted() { Log::Info("HandleRewardBasedVideoStarted event received"); }
void AdMobVideoHandlers::LogClosed() { Log::Info("HandleRewardBasedVideoClosed event received"); }
void AdMobVideoHandlers::LogLeftApplication() {
  Log::Info("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace rb::game
