// What RewardedVideo and AdmobRewaredVideo share on AdMob's single rewarded-video object: their seven
// handlers are added on the component's first frame and removed when the component goes with its
// scene (the object outlives scenes; handlers left behind would hear later videos), and six of them
// write the same log lines.
#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "sdk/ads/AdMob.h"

namespace rb::game {

class AdMobVideoHandlers {
 public:
  using Video = sdk::ads::AdMobRewardedVideo;
  AdMobVideoHandlers() = default;
  AdMobVideoHandlers(const AdMobVideoHandlers&) {}  // a copied component adds its own
  AdMobVideoHandlers& operator=(const AdMobVideoHandlers&) = delete;
  ~AdMobVideoHandlers() { Remove(); }

  // Adds the component's seven handlers, in the network's event order.
  template <class C>
  void Add(const std::shared_ptr<Video>& video, C* c) {
    Remove();
    video_ = video;
    Video& v = *video;
    ids_[0] = v.loaded.AddListener(Bind(c, &C::HandleRewardBasedVideoLoaded));
    ids_[1] = v.failedToLoad.AddListener(Bind(c, &C::HandleRewardBasedVideoFailedToLoad));
    ids_[2] = v.opening.AddListener(Bind(c, &C::HandleRewardBasedVideoOpened));
    ids_[3] = v.started.AddListener(Bind(c, &C::HandleRewardBasedVideoStarted));
    ids_[4] = v.rewarded.AddListener(Bind(c, &C::HandleRewardBasedVideoRewarded));
    ids_[5] = v.closed.AddListener(Bind(c, &C::HandleRewardBasedVideoClosed));
    ids_[6] = v.leavingApplication.AddListener(Bind(c, &C::HandleRewardBasedVideoLeftApplication));
  }
  void Remove();

  // The log lines of the handlers that only log.
  static void LogLoaded();
  static void LogFailedToLoad(const sdk::ads::LoadFailure& args);
  static void LogOpened();
  static void LogStarted();
  static void LogClosed();
  static void LogLeftApplication();

 private:
  std::shared_ptr<Video> video_;
  ListenerId ids_[7] = {};
};

}  // namespace rb::game
