// The per-engine state shared by the three stand-in ad networks: the record of every operation the game
// made, the loads in flight, the full-screen ad on screen (with the engine suspended meanwhile) and the
// banners. The networks' own classes (AdMob.h, VendorAds.h, AudienceNetwork.h) are what the game uses;
// tests and tools read this one.
//
// Time: loads complete and videos play in unscaled seconds, so they go on while the game is paused or
// suspended. What a network reports to the game is posted to the main loop (sdk/MainLoop.h).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/Journal.h"
#include "sdk/MainLoop.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/HouseAdScreen.h"

namespace rb::sdk::ads {

enum class Network { AdMob, Vendor, Audience };
const char* NetworkName(Network n);

// A full-screen ad to put on screen. The hooks run on the main thread, inside the runtime's frame work or
// the close click; the network classes post what the game must hear.
struct CoverSpec {
  Network network = Network::AdMob;
  bool video = false;  // a rewarded video: plays with a progress bar and may be closed (skipped) at once
  std::string label;   // the ad's unit or placement id, for the record
  std::function<void()> onCompleted;             // a video played to its end (once, still on screen)
  std::function<void(bool completed)> onClosed;  // the player closed it
  std::function<void()> onClicked;               // the player pressed the ad's action button
};

class AdsRuntime final : public MainLoopService {
 public:
  explicit AdsRuntime(MainLoop& loop);
  ~AdsRuntime() override;
  AdsRuntime(const AdsRuntime&) = delete;
  AdsRuntime& operator=(const AdsRuntime&) = delete;

  // The runtime of the running engine (created on first use; see MainLoop::Get for where that may be).
  static AdsRuntime& Get();
  static AdsRuntime* current();

  MainLoop& loop() const { return loop_; }
  void Post(std::function<void()> fn) { loop_.Post(std::move(fn)); }

  // --- The record of operations, in order: "<network>.<what> <id>" (the latest Journal::kCapacity) ---
  void Record(std::string entry);
  const std::deque<std::string>& journal() const { return journal_.entries(); }
  // Entries of the record that begin with `prefix`.
  int Count(std::string_view prefix) const;
  void ClearJournal() { journal_.Clear(); }

  // --- Loads ---
  // After the network's delay, with its fill rate, `done(filled, error)` runs in the main loop's frame
  // work (the network class then posts the game's callback). Returns a ticket for CancelLoad.
  using LoadDone = std::function<void(bool filled, const std::string& error)>;
  std::uint64_t StartLoad(Network n, LoadDone done);
  void CancelLoad(std::uint64_t ticket);
  size_t pendingLoads() const { return loads_.size(); }

  // --- The full-screen ad ---
  // False (nothing shown) while another ad covers the screen.
  bool Cover(CoverSpec desc);
  bool covering() const { return covering_; }
  const CoverSpec* cover() const { return covering_ ? &cover_ : nullptr; }
  double coverSeconds() const { return coverSeconds_; }
  bool closable() const;
  // The player's close; refused (false) while an interstitial is not yet closable.
  bool CloseCover();
  void ClickCover();
  int coversShown() const { return coversShown_; }

  // --- Banners, the latest on top ---
  std::uint64_t ShowBanner(const std::string& unitId, AdSize size, AdPosition position);
  void HideBanner(std::uint64_t id);
  size_t bannerCount() const { return screen_.bannerCount(); }

  void Tick(double dt) override;

 private:
  struct Load {
    std::uint64_t ticket;
    Network network;
    double remaining;
    LoadDone done;
  };
  void setSuspended(bool on);

  MainLoop& loop_;
  Journal<std::string> journal_;
  std::vector<Load> loads_;
  std::uint64_t nextTicket_ = 0;
  bool covering_ = false;
  CoverSpec cover_;
  double coverSeconds_ = 0;
  bool coverCompleted_ = false;
  int coversShown_ = 0;
  bool pausedAudio_ = false;
  HouseAdScreen screen_;
};

}  // namespace rb::sdk::ads
