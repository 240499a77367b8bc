// RewardedVideo: shows a rewarded video from the first ready network (AdMob, engine vendor, Audience
// Network, each behind its own flag) and grants the reward once it is earned: 100 coins through the
// main menu when a main menu exists, the player's revival through the battle's flow when the match
// controller has handed it over (SetBattle). One component per scene; the first of a scene registers itself
// as Instance.
//
//   if (auto* rv = RewardedVideo::Instance.get()) rv->Show_RewardedVideo();
//
// The AdMob handlers sit on the network's single rewarded-video object; they are removed when this
// component goes with its scene, so an earned video reaches exactly one Reward_Granted().
#pragma once

#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "game/PortRef.h"
#include "game/ads/AdMobVideoHandlers.h"
#include "game/battle/BattleHud.h"
#include "sdk/ads/AdMob.h"
#include "sdk/ads/AudienceNetwork.h"
#include "sdk/ads/VendorAds.h"

namespace rb::game {

class RewardedVideo : public Component {
  RB_COMPONENT(RewardedVideo)
 public:
  using Sender = sdk::ads::AdMobRewardedVideo;

  inline static Ref<RewardedVideo> Instance;
  bool VendorRewarded = false;
  bool AdmobRewarded = false;
  bool FB_Rewarded = false;
  std::string AdmobAppId;
  std::string AdmobRewardedId;
  std::shared_ptr<sdk::ads::AdMobRewardedVideo> rewardBasedVideo;
  std::string FBRewardedID;
  bool isLoaded = false;
  std::shared_ptr<sdk::ads::AudienceRewardedVideo> rewardedVideoAd;
  std::string zoneId = "rewardedVideo";

  RewardedVideo() = default;
  // A copy carries the data model only, never the handlers on the network's object.
  RewardedVideo(const RewardedVideo& o);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // True when a network showed its video (false: none is ready, and the request only logged it).
  bool Show_RewardedVideo();
  void AdVidShow();
  void LoadRewardedVideo();
  void HandleShowResult(sdk::ads::ShowResult result);
  void Reward_Granted();

  void HandleRewardBasedVideoLoaded(const Sender& sender, const sdk::ads::NoArgs& args);
  void HandleRewardBasedVideoFailedToLoad(const Sender& sender, const sdk::ads::LoadFailure& args);
  void HandleRewardBasedVideoOpened(const Sender& sender, const sdk::ads::NoArgs& args);
  void HandleRewardBasedVideoStarted(const Sender& sender, const sdk::ads::NoArgs& args);
  void HandleRewardBasedVideoRewarded(const Sender& sender, const sdk::ads::RewardArgs& args);
  void HandleRewardBasedVideoClosed(const Sender& sender, const sdk::ads::NoArgs& args);
  void HandleRewardBasedVideoLeftApplication(const Sender& sender, const sdk::ads::NoArgs& args);

  void reflect(Reflector& r) override;

  // The battle of this scene: an earned video revives its player.
  template <class Flow>
  void SetBattle(Flow& flow) {
    battle_.Set(flow);
  }

 private:
  AdMobVideoHandlers handlers_;
  PortRef<BattleFlow> battle_;
};

}  // namespace rb::game
