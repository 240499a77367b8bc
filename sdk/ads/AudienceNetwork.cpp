/*
 * Takes an ad from load to close and reports each step to the game through the main loop. Load
 * asks AdsRuntime for a ticket, the result moves the state to Loaded or Failed, and Show hands
 * AdsRuntime a cover whose hooks lead back here. What the game hears passes through deliver, which
 * needs the ad to be held by a shared_ptr: without one, weak_from_this is empty and no callback
 * arrives.
 */
#include "sdk/ads/AudienceNetwork.h"

#include "sdk/ads/AdsRuntime.h"

namespace rb::sdk::ads {

namespace {
struct AudienceState final : MainLoopService {
  explicit AudienceState(MainLoop&) {}
  bool initialized = false;
};
}  // namespace

bool AudienceNetwork::IsInitialized() {
  MainLoop* m = MainLoop::current();
  auto* s = m ? m->FindService<AudienceState>() : nullptr;
  return s && s->initialized;
}

void AudienceNetwork::Initialize() {
  AdsRuntime::Get().Record("audience.initialize");
  MainLoop::Get().Service<AudienceState>().initialized = true;
}

AudienceAd::AudienceAd(std::string placementId, bool video)
    : placementId_(std::move(placementId)), video_(video) {
  AdsRuntime::Get().Record(std::string("audience.") + kind() + ".create " + placementId_);
}

AudienceAd::~AudienceAd() {
  if (ticket_)
    if (AdsRuntime* rt = AdsRuntime::current()) rt->CancelLoad(ticket_);
}

void AudienceAd::Register(GameObject& owner) {
  owner_ = owner;
  registered_ = true;
}

void AudienceAd::deliver(std::function<void(AudienceAd&)> fn) {
  AdsRuntime::Get().Post([weak = weak_from_this(), fn = std::move(fn)] {
    auto self = weak.lock();
    // An ad that was never registered has an empty owner_ too, so registered_ tells it apart from
    // one whose owner is gone.
    if (!self || (self->registered_ && !self->owner_)) return;
    fn(*self);
  });
}

void AudienceAd::Load() {
  AdsRuntime& rt = AdsRuntime::Get();
  rt.Record(std::string("audience.") + kind() + ".load " + placementId_);
  // The other states may load again; an ad that was Loaded is then not valid until the new result
  // comes.
  if (state_ == State::Loading || state_ == State::Disposed) return;
  if (!AudienceNetwork::IsInitialized()) {
    state_ = State::Failed;
    deliver([](AudienceAd& ad) {
      if (ad.onLoadError) ad.onLoadError("The Audience Network is not initialised");
    });
    return;
  }
  state_ = State::Loading;
  ticket_ = rt.StartLoad(Network::Audience, [weak = weak_from_this()](bool filled, const std::string& error) {
    auto self = weak.lock();
    // CancelLoad cannot reach a load that Tick has already taken out of its list, so a Dispose
    // during that same batch is caught here by the state.
    if (!self || self->state_ != State::Loading) return;
    self->ticket_ = 0;
    self->state_ = filled ? State::Loaded : State::Failed;
    if (filled)
      self->deliver([](AudienceAd& ad) {
        if (ad.onLoaded) ad.onLoaded();
      });
    else
      self->deliver([error](AudienceAd& ad) {
        if (ad.onLoadError) ad.onLoadError(error);
      });
  });
}

bool AudienceAd::Show() {
  AdsRuntime& rt = AdsRuntime::Get();
  rt.Record(std::string("audience.") + kind() + ".show " + placementId_);
  if (state_ != State::Loaded) return false;
  CoverSpec desc;
  desc.network = Network::Audience;
  desc.video = video_;
  desc.label = placementId_;
  std::weak_ptr<AudienceAd> weak = weak_from_this();
  desc.onClosed = [weak](bool completed) {
    auto self = weak.lock();
    if (!self) return;
    // Called first so that the server's verdict is posted ahead of onClosed.
    self->onVideoClosed(completed);
    self->deliver([](AudienceAd& ad) {
      if (ad.onClosed) ad.onClosed();
    });
  };
  desc.onClicked = [weak] {
    if (auto self = weak.lock())
      self->deliver([](AudienceAd& ad) {
        if (ad.onClicked) ad.onClicked();
      });
  };
  // A refused cover leaves the state Loaded, so Show can be tried again without a new load.
  if (!rt.Cover(std::move(desc))) return false;
  state_ = State::Shown;
  deliver([](AudienceAd& ad) {
    if (ad.onImpression) ad.onImpression();
  });
  return true;
}

// Leaves a cover already on screen alone, and its callbacks still go out, since deliver does not
// look at the state.
void AudienceAd::Dispose() {
  AdsRuntime& rt = AdsRuntime::Get();
  rt.Record(std::string("audience.") + kind() + ".dispose " + placementId_);
  if (ticket_) rt.CancelLoad(ticket_);
  ticket_ = 0;
  state_ = State::Disposed;
}

void AudienceRewardedVideo::onVideoClosed(bool completed) {
  deliver([completed](AudienceAd& ad) {
    auto& v = static_cast<AudienceRewardedVideo&>(ad);
    if (completed && v.onServerAccepted) v.onServerAccepted();
    if (!completed && v.onServerRejected) v.onServerRejected();
  });
}

}  // namespace rb::sdk::ads
