/*
 * Tracks the load and show state of three kinds of ad and turns the ads runtime's results into
 * state changes and events. Load, Show and Destroy record the call before checking any state, so
 * ignored calls are recorded too. A load result can arrive after its ad object is gone, and each
 * kind guards against that in its own way: a shared flag, a shared state block or a weak pointer.
 * The initialized flag and the single rewarded video live in a main loop service; loading does not
 * consult that flag.
 */
#include "sdk/ads/AdMob.h"

#include "sdk/ads/AdsRuntime.h"

namespace rb::sdk::ads {

// The network's per-engine state.
struct AdMobState final : MainLoopService {
  explicit AdMobState(MainLoop&) {}
  bool initialized = false;
  std::shared_ptr<AdMobRewardedVideo> video;
};

namespace {
AdMobState& state() { return MainLoop::Get().Service<AdMobState>(); }
}  // namespace

// --- initialisation ---------------------------------------------------------------------------------

void AdMob::Initialize(std::function<void()> onComplete) {
  AdsRuntime& rt = AdsRuntime::Get();
  rt.Record("admob.initialize");
  state().initialized = true;
  if (onComplete) rt.Post(std::move(onComplete));
}

void AdMob::Initialize(const std::string& applicationId) {
  AdsRuntime::Get().Record("admob.initialize " + applicationId);
  state().initialized = true;
}

// Looks the service up without creating it, so asking before any initialisation simply gives
// false.
bool AdMob::IsInitialized() {
  auto* m = MainLoop::current();
  auto* s = m ? m->FindService<AdMobState>() : nullptr;
  return s && s->initialized;
}

// --- interstitial -----------------------------------------------------------------------------------

AdMobInterstitial::AdMobInterstitial(std::string unitId) : unitId_(std::move(unitId)) {
  AdsRuntime::Get().Record("admob.interstitial.create " + unitId_);
}

// The load callback holds a raw this, so the shared flag is cleared first to turn a late result
// into a no-op. A non-zero ticket_ marks a load still pending, which is cancelled.
AdMobInterstitial::~AdMobInterstitial() {
  *alive_ = false;
  if (ticket_)
    if (AdsRuntime* rt = AdsRuntime::current()) rt->CancelLoad(ticket_);
}

void AdMobInterstitial::Load() {
  AdsRuntime& rt = AdsRuntime::Get();
  rt.Record("admob.interstitial.load " + unitId_);
  // Only a load in flight blocks another. A loaded, failed or shown ad goes back to Loading, so
  // IsLoaded() is false until the new result arrives.
  if (state_ == State::Loading) return;
  state_ = State::Loading;
  ticket_ = rt.StartLoad(Network::AdMob, [this, alive = alive_](bool filled, const std::string& error) {
    if (!*alive) return;
    ticket_ = 0;
    state_ = filled ? State::Loaded : State::Failed;
    error_ = error;
  });
}

void AdMobInterstitial::Show() {
  AdsRuntime& rt = AdsRuntime::Get();
  rt.Record("admob.interstitial.show " + unitId_);
  if (state_ != State::Loaded) return;
  CoverSpec desc;
  desc.network = Network::AdMob;
  desc.label = unitId_;
  // If the runtime refuses the cover, the ad stays Loaded and can be shown later.
  if (rt.Cover(std::move(desc))) state_ = State::Shown;
}

// --- banner -----------------------------------------------------------------------------------------

AdMobBanner::AdMobBanner(std::string unitId, AdSize size, AdPosition position)
    : state_(std::make_shared<State>(State{std::move(unitId), size, position})) {
  AdsRuntime::Get().Record("admob.banner.create " + state_->unitId + " " + std::to_string(size.width) + "x" +
                           std::to_string(size.height) +
                           (position == AdPosition::Bottom ? " bottom" : " top"));
}

void AdMobBanner::Load() {
  AdsRuntime& rt = AdsRuntime::Get();
  rt.Record("admob.banner.load " + state_->unitId);
  if (state_->destroyed || state_->loading) return;
  state_->loading = true;
  // The strip outlives this object, so the load holds the state, not the object.
  rt.StartLoad(Network::AdMob, [st = state_](bool filled, const std::string&) {
    st->loading = false;
    // A load that fills after Destroy() must not put a strip up. A failed reload returns here as
    // well and leaves the current strip in place.
    if (!filled || st->destroyed) return;
    AdsRuntime& r = AdsRuntime::Get();
    // Strip 0 means none is showing; an earlier strip is taken down before its replacement goes
    // up.
    if (st->strip) r.HideBanner(st->strip);
    st->strip = r.ShowBanner(st->unitId, st->size, st->position);
  });
}

void AdMobBanner::Destroy() {
  AdsRuntime& rt = AdsRuntime::Get();
  rt.Record("admob.banner.destroy " + state_->unitId);
  // Nothing resets this flag, so later loads are ignored and a pending one shows nothing. A second
  // Destroy() finds strip 0 and hides nothing.
  state_->destroyed = true;
  if (state_->strip) rt.HideBanner(state_->strip);
  state_->strip = 0;
}

// --- rewarded video ---------------------------------------------------------------------------------

std::shared_ptr<AdMobRewardedVideo> AdMobRewardedVideo::Shared() {
  AdMobState& s = state();
  // The constructor is private, which rules out make_shared; shared ownership is what makes
  // weak_from_this() usable below.
  if (!s.video) s.video = std::shared_ptr<AdMobRewardedVideo>(new AdMobRewardedVideo());
  return s.video;
}

// The posted call owns its copy of args and only a weak pointer to the video, so it neither
// dangles nor keeps the video alive.
template <class Args>
void AdMobRewardedVideo::emit(Event<const AdMobRewardedVideo&, const Args&> AdMobRewardedVideo::*event,
                              Args args) {
  AdsRuntime::Get().Post([weak = weak_from_this(), event, args = std::move(args)] {
    if (auto self = weak.lock()) ((*self).*event).Invoke(*self, args);
  });
}

void AdMobRewardedVideo::Load(const std::string& unitId) {
  AdsRuntime& rt = AdsRuntime::Get();
  rt.Record("admob.rewarded.load " + unitId);
  if (loading_ || loaded_ || playing_) return;
  unitId_ = unitId;
  loading_ = true;
  rt.StartLoad(Network::AdMob, [weak = weak_from_this()](bool filled, const std::string& error) {
    auto self = weak.lock();
    if (!self) return;
    self->loading_ = false;
    if (filled) {
      // Set before the event is posted, so a listener can call Show() straight away.
      self->loaded_ = true;
      self->emit(&AdMobRewardedVideo::loaded, NoArgs{});
    } else {
      self->emit(&AdMobRewardedVideo::failedToLoad, LoadFailure{error});
    }
  });
}

void AdMobRewardedVideo::Show() {
  AdsRuntime& rt = AdsRuntime::Get();
  rt.Record("admob.rewarded.show " + unitId_);
  if (!loaded_) return;
  CoverSpec desc;
  desc.network = Network::AdMob;
  desc.video = true;
  desc.label = unitId_;
  std::weak_ptr<AdMobRewardedVideo> weak = weak_from_this();
  // The reward is read when the video completes, so a change made during playback counts.
  desc.onCompleted = [weak] {
    if (auto self = weak.lock()) self->emit(&AdMobRewardedVideo::rewarded, self->reward);
  };
  // playing_ is cleared before the closed event is posted, because Load() is refused while it is
  // set and a listener may want to load the next video.
  desc.onClosed = [weak](bool) {
    if (auto self = weak.lock()) {
      self->playing_ = false;
      self->emit(&AdMobRewardedVideo::closed, NoArgs{});
    }
  };
  desc.onClicked = [weak] {
    if (auto self = weak.lock()) self->emit(&AdMobRewardedVideo::leavingApplication, NoArgs{});
  };
  // A refused cover leaves loaded_ set and posts no events, so Show() can be tried again.
  if (!rt.Cover(std::move(desc))) return;
  // One load pays for one showing: a second Show() returns early until another load fills.
  loaded_ = false;
  playing_ = true;
  emit(&AdMobRewardedVideo::opening, NoArgs{});
  emit(&AdMobRewardedVideo::started, NoArgs{});
}

}  // namespace rb::sdk::ads
