#include "sdk/ads/AdsRuntime.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "sdk/ads/AdsSettings.h"

namespace rb::sdk::ads {

AdsSettings& AdsSettings::Current() {
  static AdsSettings s;
  return s;
}

const char* ToString(ShowResult r) {
  switch (r) {
    case ShowResult::Failed:
      return "Failed";
    case ShowResult::Skipped:
      return "Skipped";
    case ShowResult::Finished:
      return "Finished";
  }
  return "Failed";
}

const char* NetworkName(Network n) {
  switch (n) {
    case Network::AdMob:
      return "admob";
    case Network::Vendor:
      return "vendor";
    case Network::Audience:
      return "audience";
  }
  return "admob";
}

namespace {

const NetworkBehaviour& behaviour(Network n) {
  const AdsSettings& s = AdsSettings::Current();
  switch (n) {
    case Network::AdMob:
      return s.admob;
    case Network::Vendor:
      return s.vendor;
    case Network::Audience:
      return s.audience;
  }
  return s.admob;
}

// Full and empty fill rates draw nothing, so a game that never changes them keeps its seeded draws.
bool drawFill(float rate) {
  if (rate >= 1.0f) return true;
  // Written as a negation so that a NaN rate counts as empty too.
  if (!(rate > 0.0f)) return false;
  return Random::value() < rate;
}

}  // namespace

AdsRuntime::AdsRuntime(MainLoop& loop) : loop_(loop) {
  screen_.Build([this] { CloseCover(); }, [this] { ClickCover(); });
}

AdsRuntime::~AdsRuntime() {
  // The engine is going away with its scenes; only the audio pause is ours to undo.
  if (pausedAudio_) Audio::SetPaused(false);
}

AdsRuntime& AdsRuntime::Get() { return MainLoop::Get().Service<AdsRuntime>(); }

AdsRuntime* AdsRuntime::current() {
  MainLoop* m = MainLoop::current();
  return m ? m->FindService<AdsRuntime>() : nullptr;
}

void AdsRuntime::Record(std::string entry) { journal_.Add(std::move(entry)); }

int AdsRuntime::Count(std::string_view prefix) const {
  const auto& entries = journal_.entries();
  return static_cast<int>(std::count_if(entries.begin(), entries.end(), [prefix](const std::string& e) {
    // substr stops at the end of a short entry, which then compares unequal; an empty prefix
    // counts the whole record.
    return std::string_view(e).substr(0, prefix.size()) == prefix;
  }));
}

std::uint64_t AdsRuntime::StartLoad(Network n, LoadDone done) {
  // Numbering starts at 1, which leaves 0 free to mean no load in flight, as AudienceAd uses it.
  const std::uint64_t ticket = ++nextTicket_;
  loads_.push_back({ticket, n, std::max(0.0, behaviour(n).loadSeconds), std::move(done)});
  return ticket;
}

void AdsRuntime::CancelLoad(std::uint64_t ticket) {
  std::erase_if(loads_, [ticket](const Load& l) { return l.ticket == ticket; });
}

bool AdsRuntime::Cover(CoverSpec desc) {
  if (covering_) {
    Record(std::string(NetworkName(desc.network)) + ".show-refused " + desc.label);
    return false;
  }
  cover_ = std::move(desc);
  covering_ = true;
  coverSeconds_ = 0;
  coverCompleted_ = false;
  ++coversShown_;
  screen_.ShowCover(cover_.video);
  // ShowCover fills the screen with placeholder timing; this puts in the real settings at once, so
  // by default an interstitial starts at "Close in 3" with its close button hidden.
  screen_.UpdateCover(0, AdsSettings::Current().interstitialCloseAfter, AdsSettings::Current().videoSeconds,
                      cover_.video);
  setSuspended(true);
  return true;
}

bool AdsRuntime::closable() const {
  if (!covering_) return false;
  return cover_.video || coverSeconds_ + 1e-9 >= AdsSettings::Current().interstitialCloseAfter;
}

bool AdsRuntime::CloseCover() {
  if (!closable()) return false;
  // The hooks are moved out and the state is cleared before onClosed runs, so that hook may call
  // Cover for another ad without being refused or having the new cover wiped.
  CoverSpec desc = std::move(cover_);
  const bool completed = coverCompleted_;
  covering_ = false;
  cover_ = {};
  screen_.HideCover();
  setSuspended(false);
  if (desc.onClosed) desc.onClosed(completed);
  return true;
}

void AdsRuntime::ClickCover() {
  if (covering_ && cover_.onClicked) cover_.onClicked();
}

std::uint64_t AdsRuntime::ShowBanner(const std::string& unitId, AdSize size, AdPosition position) {
  (void)unitId;
  return screen_.AddBanner(size, position, AdsSettings::Current().bannerScale);
}

void AdsRuntime::HideBanner(std::uint64_t id) { screen_.RemoveBanner(id); }

void AdsRuntime::setSuspended(bool on) {
  loop_.engine().SetSuspended(on);
  if (!Audio::deviceOpen()) return;
  if (on && !pausedAudio_) {
    Audio::SetPaused(true);  // faded, not cut
    pausedAudio_ = true;
  } else if (!on && pausedAudio_) {
    Audio::SetPaused(false);
    pausedAudio_ = false;
  }
}

void AdsRuntime::Tick(double dt) {
  // Loads finish in the order they are due; one finishing may start another, which waits its own delay.
  std::vector<Load> due;
  for (auto& l : loads_) l.remaining -= dt;
  // Due loads leave loads_ before their callbacks run, since a callback may call StartLoad or
  // CancelLoad and change that vector.
  for (auto it = loads_.begin(); it != loads_.end();) {
    // The tolerance absorbs rounding: 1.0 s less ten steps of 0.1 leaves about 1.4e-16, which
    // counts as due now rather than a frame later.
    if (it->remaining <= 1e-9) {
      due.push_back(std::move(*it));
      it = loads_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& l : due) {
    const NetworkBehaviour& b = behaviour(l.network);
    // The fill rate is read now, while the delay was fixed when the load started.
    const bool filled = drawFill(b.fillRate);
    if (l.done) l.done(filled, filled ? std::string() : b.noFillError);
  }

  if (!covering_) return;
  // The back key closes the ad exactly as its close button does, once that button shows.
  if (Input::BackPressed() && screen_.PressClose()) return;
  const AdsSettings& s = AdsSettings::Current();
  coverSeconds_ += dt;
  if (cover_.video && !coverCompleted_ && coverSeconds_ + 1e-9 >= s.videoSeconds) {
    coverCompleted_ = true;
    if (cover_.onCompleted) cover_.onCompleted();
  }
  screen_.UpdateCover(coverSeconds_, s.interstitialCloseAfter, s.videoSeconds, cover_.video);
  // A video is closable from the start, so autoClose waits for its completion instead; otherwise
  // it would close on its first tick, unfinished.
  if (s.autoClose && (cover_.video ? coverCompleted_ : closable())) CloseCover();
}

}  // namespace rb::sdk::ads
