/*
 * Tracks a fill state for each configured placement in a main-loop service and moves it from
 * Loading to Ready to Showing and back to Loading. Initialize starts one load per placement, and a
 * load that comes back empty starts the next. Show covers the screen only for a Ready placement;
 * closing that cover starts the refill before the result is reported. The queries only look the
 * service up and answer false when there is none.
 */
#include "sdk/ads/VendorAds.h"

#include <map>

#include "sdk/ads/AdsRuntime.h"
#include "sdk/ads/AdsSettings.h"

namespace rb::sdk::ads {

namespace {

struct VendorState final : MainLoopService {
  explicit VendorState(MainLoop&) {}
  enum class Fill { Loading, Ready, Showing };
  struct Placement {
    bool rewarded = false;
    Fill fill = Fill::Loading;
  };
  bool initialized = false;
  bool testMode = false;
  std::string gameId;
  std::map<std::string, Placement, std::less<>> placements;

  // The network refills a placement by itself, also after a load that got nothing.
  void fill(const std::string& id) {
    // Leaves Ready or Showing at once, so IsReady is false until the load answers.
    placements[id].fill = Fill::Loading;
    AdsRuntime::Get().StartLoad(Network::Vendor, [this, id](bool filled, const std::string&) {
      if (filled)
        placements[id].fill = Fill::Ready;
      else
        fill(id);
    });
  }
};

VendorState* find() {
  MainLoop* m = MainLoop::current();
  return m ? m->FindService<VendorState>() : nullptr;
}

}  // namespace

void VendorAds::Initialize(const std::string& gameId, bool testMode) {
  AdsRuntime& rt = AdsRuntime::Get();
  rt.Record("vendor.initialize " + gameId + (testMode ? " test" : " live"));
  VendorState& s = MainLoop::Get().Service<VendorState>();
  // A repeated call is recorded but changes nothing: the first game id and mode stay.
  if (s.initialized) return;
  s.initialized = true;
  s.testMode = testMode;
  s.gameId = gameId;
  for (const auto& p : AdsSettings::Current().vendorPlacements) {
    s.placements[p.id].rewarded = p.rewarded;
    s.fill(p.id);
  }
}

bool VendorAds::IsInitialized() {
  VendorState* s = find();
  return s && s->initialized;
}

bool VendorAds::testMode() {
  VendorState* s = find();
  return s && s->testMode;
}

bool VendorAds::IsReady(const std::string& placementId) {
  VendorState* s = find();
  if (!s || !s->initialized) return false;
  auto it = s->placements.find(placementId);
  // Looks up with find, not [], so asking about an unknown id adds no placement.
  return it != s->placements.end() && it->second.fill == VendorState::Fill::Ready;
}

void VendorAds::Show(const std::string& placementId) { Show(placementId, {}); }

void VendorAds::Show(const std::string& placementId, ShowOptions options) {
  AdsRuntime& rt = AdsRuntime::Get();
  rt.Record("vendor.show " + placementId);
  // Copies the callback, because the options are gone by the time the cover closes. An empty
  // callback posts nothing.
  auto result = [&rt, cb = options.resultCallback](ShowResult r) {
    if (cb) rt.Post([cb, r] { cb(r); });
  };
  if (!IsReady(placementId)) {
    result(ShowResult::Failed);
    return;
  }
  // Cannot be null here: IsReady has just found the same service.
  VendorState& s = *find();
  auto& p = s.placements[placementId];
  CoverSpec desc;
  desc.network = Network::Vendor;
  desc.video = p.rewarded;
  desc.label = placementId;
  const bool rewarded = p.rewarded;
  desc.onClosed = [&s, placementId, rewarded, result](bool completed) {
    s.fill(placementId);
    // Only a rewarded placement can be Skipped, when closed before completion; others report
    // Finished however they close.
    result(!rewarded || completed ? ShowResult::Finished : ShowResult::Skipped);
  };
  if (!rt.Cover(std::move(desc))) {
    result(ShowResult::Failed);
    return;
  }
  // Set only once the cover is accepted, so a refused one leaves the placement Ready for another
  // try.
  p.fill = VendorState::Fill::Showing;
}

}  // namespace rb::sdk::ads
