/*
 * Each enabling starts its own routine, which looks the facade up only after waiting.
 */
#include "game/ads/PanelAds_Call.h"

#include "game/ads/BrantelAds.h"

namespace rb::game {

void PanelAds_Call::OnEnable() { StartRoutine(ads_call()); }

Routine PanelAds_Call::ads_call() {
  co_await Wait{0.5};
  if (auto* ads = BrantelAds::Instance.get()) ads->PanelAds();
}

}  // namespace rb::game
