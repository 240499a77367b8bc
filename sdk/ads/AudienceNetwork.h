// The Audience Network stand-in: initialisation, interstitials and rewarded videos. An ad is created for
// a placement id, registered with the scene object it belongs to, given its callbacks, then loaded,
// shown and disposed. Callbacks run on the main loop, and only while the registered object lives: an
// ad whose owner has gone with its scene tells nobody.
//
//   auto ad = std::make_shared<AudienceInterstitial>("placement");
//   ad->Register(gameObject());
//   ad->onLoaded = [this] { ... };
//   ad->Load();
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Core.h"

namespace rb::sdk::ads {

class AudienceNetwork {
 public:
  static bool IsInitialized();
  static void Initialize();
};

// What interstitials and rewarded videos share.
class AudienceAd : public std::enable_shared_from_this<AudienceAd> {
 public:
  enum class State { Created, Loading, Loaded, Failed, Shown, Disposed };
  AudienceAd(const AudienceAd&) = delete;
  AudienceAd& operator=(const AudienceAd&) = delete;
  virtual ~AudienceAd();

  void Register(GameObject& owner);

  std::function<void()> onLoaded;
  std::function<void(const std::string& error)> onLoadError;
  std::function<void()> onImpression;
  std::function<void()> onClicked;
  std::function<void()> onClosed;

  void Load();
  // Loaded and not yet shown or disposed.
  bool IsValid() const { return state_ == State::Loaded; }
  // Covers the screen; false when the ad is not valid or another ad is on screen.
  bool Show();
  void Dispose();

  const std::string& placementId() const { return placementId_; }
  State state() const { return state_; }

 protected:
  AudienceAd(std::string placementId, bool video);
  // Posts `fn` to the main loop; it runs only if this ad and its registered owner still exist.
  void deliver(std::function<void(AudienceAd&)> fn);
  // A video's server check after it ends (rewarded videos only).
  virtual void onVideoClosed(bool completed) { (void)completed; }
  const char* kind() const { return video_ ? "rewarded" : "interstitial"; }

 private:
  std::string placementId_;
  bool video_;
  State state_ = State::Created;
  Ref<GameObject> owner_;
  bool registered_ = false;
  std::uint64_t ticket_ = 0;
};

class AudienceInterstitial final : public AudienceAd {
 public:
  explicit AudienceInterstitial(std::string placementId) : AudienceAd(std::move(placementId), false) {}
};

class AudienceRewardedVideo final : public AudienceAd {
 public:
  explicit AudienceRewardedVideo(std::string placementId) : AudienceAd(std::move(placementId), true) {}
  // The server's check of a watched video: accepted when it played to its end.
  std::function<void()> onServerAccepted;
  std::function<void()> onServerRejected;

 private:
  void onVideoClosed(bool completed) override;
};

}  // namespace rb::sdk::ads
