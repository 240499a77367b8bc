// The AdMob stand-in: initialisation, interstitials, the bottom banner and the network's single
// rewarded-video object with its seven events. On this machine the ads are the game's house ads (see
// HouseAdScreen.h); loads complete after the network's configured delay with its fill rate.
//
//   AdMob::Initialize([] {});
//   auto ad = std::make_shared<AdMobInterstitial>("unit-id");
//   ad->Load();                       // some frames later: ad->IsLoaded()
//   if (ad->IsLoaded()) ad->Show();   // covers the screen; the game stands still until it is closed
//
// Every event reaches its listeners on the main loop (sdk/MainLoop.h), never inside the call that
// caused it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "sdk/ads/AdTypes.h"

namespace rb::sdk::ads {

class AdMob {
 public:
  // Starts the network; `onComplete` runs on the main loop once it is ready.
  static void Initialize(std::function<void()> onComplete);
  // Starts the network for an application id (the older form, no completion).
  static void Initialize(const std::string& applicationId);
  static bool IsInitialized();
};

class AdMobInterstitial {
 public:
  enum class State { Created, Loading, Loaded, Failed, Shown };
  explicit AdMobInterstitial(std::string unitId);
  ~AdMobInterstitial();
  AdMobInterstitial(const AdMobInterstitial&) = delete;
  AdMobInterstitial& operator=(const AdMobInterstitial&) = delete;

  // A default request: no keywords, targeting or extras. A second load while one is in flight is ignored.
  void Load();
  bool IsLoaded() const { return state_ == State::Loaded; }
  // Covers the screen when loaded; otherwise does nothing.
  void Show();

  const std::string& unitId() const { return unitId_; }
  State state() const { return state_; }
  const std::string& lastError() const { return error_; }

 private:
  std::string unitId_;
  State state_ = State::Created;
  std::string error_;
  std::uint64_t ticket_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A banner strip. Dropping the object does not take the strip off the screen (as with the native view
// on a device); only Destroy() does.
class AdMobBanner {
 public:
  AdMobBanner(std::string unitId, AdSize size, AdPosition position);
  AdMobBanner(const AdMobBanner&) = delete;
  AdMobBanner& operator=(const AdMobBanner&) = delete;

  // A default request; the strip appears when the load fills. Ignored after Destroy.
  void Load();
  void Destroy();

  const std::string& unitId() const { return state_->unitId; }
  AdSize size() const { return state_->size; }
  AdPosition position() const { return state_->position; }
  bool loading() const { return state_->loading; }
  bool onScreen() const { return state_->strip != 0; }
  bool destroyed() const { return state_->destroyed; }

 private:
  struct State {
    std::string unitId;
    AdSize size;
    AdPosition position;
    bool loading = false;
    bool destroyed = false;
    std::uint64_t strip = 0;
  };
  std::shared_ptr<State> state_;
};

// The network's single rewarded-video object: load, show, and its seven events.
class AdMobRewardedVideo : public std::enable_shared_from_this<AdMobRewardedVideo> {
 public:
  // The one object of the running engine (created on first use).
  static std::shared_ptr<AdMobRewardedVideo> Shared();

  Event<const AdMobRewardedVideo&, const NoArgs&> loaded;
  Event<const AdMobRewardedVideo&, const LoadFailure&> failedToLoad;
  Event<const AdMobRewardedVideo&, const NoArgs&> opening;
  Event<const AdMobRewardedVideo&, const NoArgs&> started;
  Event<const AdMobRewardedVideo&, const RewardArgs&> rewarded;
  Event<const AdMobRewardedVideo&, const NoArgs&> closed;
  Event<const AdMobRewardedVideo&, const NoArgs&> leavingApplication;

  // A default request for the unit. Ignored while a load is in flight or a video is loaded or playing.
  void Load(const std::string& unitId);
  bool IsLoaded() const { return loaded_; }
  // Plays the loaded video; does nothing when none is loaded.
  void Show();
  bool playing() const { return playing_; }

  // What a watched video earns (the network's own reward setting).
  RewardArgs reward{"Reward", 1};

 private:
  friend struct AdMobState;
  AdMobRewardedVideo() = default;
  template <class Args>
  void emit(Event<const AdMobRewardedVideo&, const Args&> AdMobRewardedVideo::*event, Args args);

  std::string unitId_;
  bool loading_ = false;
  bool loaded_ = false;
  bool playing_ = false;
};

}  // namespace rb::sdk::ads
